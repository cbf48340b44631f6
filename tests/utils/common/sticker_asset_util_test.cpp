/*
 * Checks that a sticker asset is copied to a temporary file under a predictable name, and that a
 * missing one is reported and logged. A helper builds an asset folder and points an environment
 * variable at it; the tests add files there, then compare the result, the written file and the
 * log. The virtual clock fixes the time stamp in the file name.
 */
#include "../text/qstring_print.h"
#include "dev_log_capture.h"
#include "framework/async/virtual_time_source.h"
#include "shared/data_directories.h"
#include "test_dirs.h"
#include "utils/common/sticker_asset_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Points the asset lookup at a folder of the test's own for its lifetime.
class StickerAssets {
public:
    StickerAssets() {
        previous_ = qgetenv("VELMORA_ASSETS_DIR");
        // The folder has to exist before add is called, as QFile creates files but not their
        // folders.
        QDir(dirs.root()).mkpath(QStringLiteral("assets/stickers"));
        qputenv("VELMORA_ASSETS_DIR", dirs.filePath("assets").toUtf8());
    }
    ~StickerAssets() {
        // A variable that was not set reads as null; it is removed again rather than written back
        // as an empty value.
        if (previous_.isNull()) {
            qunsetenv("VELMORA_ASSETS_DIR");
        } else {
            qputenv("VELMORA_ASSETS_DIR", previous_);
        }
    }
    void add(const QString& name, const QByteArray& bytes) {
        QFile file(dirs.filePath(QStringLiteral("assets/stickers/") + name));
        // ASSERT_TRUE returns from the function it stands in, so add has to be void. The file is
        // flushed and closed as it leaves the scope, before the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TestDirs dirs;

private:
    QByteArray previous_;
};

} // namespace

TEST(StickerAssetUtil, WritesTheStickerToATemporaryFile) {
    StickerAssets assets;
    // The byte 0x89 and the nine characters after it make the 10 bytes expected in the size and in
    // the log line.
    assets.add("Cat.PNG", QByteArray("\x89PNG-bytes", 10));
    VirtualTimeSource time;
    DevLogCapture log;

    const auto result =
        StickerAssetUtil::materializeToTempFile("assets/stickers/Cat.PNG", "cat_01", time);
    ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
    const StickerFile sticker = *result.data();
    // The name joins the id, the clock's time in milliseconds and the extension in lower case, PNG
    // becoming png. The clock is never advanced here, so its default start is the time used.
    const QString expected =
        QDir(appTemporaryDirectory())
            .filePath(QStringLiteral("sticker_cat_01_%1.png")
                          .arg(VirtualTimeSource::defaultStart().toMSecsSinceEpoch()));
    EXPECT_EQ(sticker.path, expected);
    // The app's own folder, never the shared temporary folder itself.
    EXPECT_TRUE(sticker.path.startsWith(assets.dirs.temp() + QLatin1Char('/')));
    EXPECT_NE(QFileInfo(sticker.path).absolutePath(), QDir::temp().absolutePath());
    EXPECT_EQ(sticker.name, "cat_01.png");
    EXPECT_EQ(sticker.size, 10);
    QFile written(sticker.path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\x89PNG-bytes", 10));
    written.remove();
    EXPECT_EQ(log.lines,
              QStringList{QStringLiteral("StickerAssetUtil: materialized cat_01 (10 bytes) to ") +
                          expected});
}

TEST(StickerAssetUtil, FailuresAreReportedAndNothingEscapesTheTempFolder) {
    StickerAssets assets;
    assets.add("wave", QByteArray("GIF89a"));
    VirtualTimeSource time;

    // An id with path characters stays one file name in the temporary folder.
    const auto odd =
        StickerAssetUtil::materializeToTempFile("assets/stickers/wave", "../x/y", time);
    ASSERT_TRUE(odd.isSuccess());
    EXPECT_EQ(QFileInfo(odd.data()->path).absolutePath(), appTemporaryDirectory());
    // The reported name keeps the id unchanged, unlike the path. The asset "wave" has no dot, and
    // its whole name ends up as the extension.
    EXPECT_EQ(odd.data()->name, "../x/y.wave");
    QFile::remove(odd.data()->path);

    // Capture begins after the successful copy above, so the one line expected is the failure.
    DevLogCapture log;
    const auto missing =
        StickerAssetUtil::materializeToTempFile("assets/stickers/none.webp", "s9", time);
    ASSERT_TRUE(missing.isFailure());
    EXPECT_FALSE(missing.error()->isEmpty());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(
        "StickerAssetUtil: Failed to materialize sticker s9 (assets/stickers/none.webp)"));
}
