/*
 * Checks a sticker loader that decodes in the background and keeps its results in a map. The
 * loader takes an optional decode function, so two tests pass one that blocks on a gate: a promise
 * the test finishes when it wants the decode to go on. load() gives a task to await, while
 * operator[] answers at once with whatever the map holds. The remaining test runs the default
 * decoder on files in a temporary assets folder.
 */
#include "features/image_markup/data/markup_sticker_images.h"
#include "framework/async/coro.h"
#include "image_markup_test_support.h"
#include "test_dirs.h"

#include "dev_log_capture.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(MarkupStickerImagesTest, OneDecodePerAsset) {
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    QFuture<void> opened = gate->future();
    // Atomic because the decoder runs off the test's thread: it blocks on the gate, which this
    // thread opens further down.
    std::atomic<int> decodes = 0;
    auto stickers = std::make_shared<MarkupStickerImages>([opened, &decodes](const QString&) {
        ++decodes;
        // The captured future is const in this lambda and waitForFinished() is not a const member,
        // so a copy is waited on. Copies share one state.
        QFuture<void> wait = opened;
        wait.waitForFinished();
        QImage image(30, 10, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    });
    TaskResult<Result<QImage>> first(stickers->load("s.webp"));
    // Requested while the first decode is still held, so it has to join that decode instead of
    // starting its own.
    TaskResult<Result<QImage>> second(stickers->load("s.webp"));
    EXPECT_FALSE((*stickers)["s.webp"]) << "a lookup never waits";
    gate->finish();
    spinEventsUntil([&] { return first.isDone() && second.isDone(); });
    ASSERT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(decodes.load(), 1);
    EXPECT_EQ(first.get().data()->width(), 30);
    EXPECT_EQ(second.get().data()->width(), 30);
    ASSERT_TRUE((*stickers)["s.webp"]);

    // Decoded: answered from the map.
    auto third = runTask(stickers->load("s.webp"));
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->isSuccess());
    EXPECT_EQ(decodes.load(), 1);

    stickers->dispose();
    EXPECT_TRUE(stickers->images().isEmpty());
}

TEST(MarkupStickerImagesTest, RealAssetsAndBadOnes) {
    TestDirs dirs;
    const QString assets = dirs.filePath("assets");
    ASSERT_TRUE(QDir().mkpath(assets + "/images/stickers"));
    writeStickerImage(assets + "/images/stickers/ok.webp");
    writeSolidImage(assets + "/images/stickers/fake.webp.png", {10, 10}, Qt::red);
    // Gives the file a .webp name while its bytes stay those written under the .png name, which
    // the loader must refuse.
    QFile::rename(assets + "/images/stickers/fake.webp.png", assets + "/images/stickers/fake.webp");
    qputenv("VELMORA_ASSETS_DIR", assets.toUtf8());

    auto stickers = std::make_shared<MarkupStickerImages>();
    DevLogCapture log;
    struct Row {
        const char* asset;
        bool decodes;
    };
    // The leading "assets/" of a key stands for the folder set in the environment variable, so the
    // first key is found at images/stickers/ok.webp below it.
    const Row rows[] = {
        {"assets/images/stickers/ok.webp", true},
        {"assets/images/stickers/missing.webp", false},
        {"assets/images/stickers/fake.webp", false},
    };
    for (const Row& row : rows) {
        auto loaded = runTask(stickers->load(row.asset));
        ASSERT_TRUE(loaded) << row.asset;
        EXPECT_EQ(loaded->isSuccess(), row.decodes) << row.asset;
        if (!row.decodes) {
            EXPECT_TRUE(log.lines.contains(
                QStringLiteral("MarkupStickerImages: Failed to decode sticker ") + row.asset +
                QStringLiteral(": ") + *loaded->error()))
                << log.lines.join('\n').toStdString();
        }
    }
    EXPECT_EQ((*stickers)["assets/images/stickers/ok.webp"]->size(), QSize(100, 50));
    qunsetenv("VELMORA_ASSETS_DIR");
}

TEST(MarkupStickerImagesTest, ADecodeEndingAfterDisposeIsClosed) {
    auto gate = std::make_shared<QPromise<void>>();
    gate->start();
    QFuture<void> opened = gate->future();
    auto stickers = std::make_shared<MarkupStickerImages>([opened](const QString&) {
        QFuture<void> wait = opened;
        wait.waitForFinished();
        QImage image(5, 5, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    });
    TaskResult<Result<QImage>> loading(stickers->load("late.webp"));
    // Disposing while the gate is shut makes the decode end after the loader is closed. The
    // waiting task must still finish, with an error, and the late image must not enter the map.
    stickers->dispose();
    gate->finish();
    spinEventsUntil([&] { return loading.isDone(); });
    ASSERT_TRUE(loading.isDone());
    EXPECT_EQ(loading.get().error(), QStringLiteral("Editor closed"));
    EXPECT_FALSE(stickers->operator[]("late.webp"));
}
