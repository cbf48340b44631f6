/*
 * Drives the attachment preview widget with hand-built file records and checks what it displays
 * and which callbacks its controls fire. The fixture turns a name and a status into a record,
 * builds a new widget around a list of records, and collects the ids that clicks report in two
 * string lists. No upload runs here: status and progress are plain values on the record, so each
 * visual state is reached directly. Expected sizes and positions are exact pixels or worked-out
 * widths, so a change of spacing in the widget has to be matched here.
 */
#include "test_dirs.h"

#include "features/file_upload/presentation/offered/attachment_upload_preview.h"

#include "common_widget/common_ink_well.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class AttachmentUploadPreviewTest : public ::testing::Test {
protected:
    // The path is only composed, so the file need not exist. The type comes from the text after
    // the last dot, "plan.pdf" giving "pdf"; for a name without a dot, lastIndexOf() returns -1
    // and mid(0) passes the whole name on as the extension.
    UploadedFile file(const QString& id, const QString& name, UploadStatus status,
                      double progress = 0, std::optional<qint64> size = std::nullopt) {
        UploadedFile f;
        f.id = id;
        f.fileName = name;
        f.filePath = dirs.filePath(name);
        f.fileSize = size;
        const QString extension = name.mid(name.lastIndexOf('.') + 1);
        f.type = UploadedFile::getFileTypeFromExtension(extension);
        f.uploadStatus = status;
        f.uploadProgress = progress;
        return f;
    }
    // The data is PNG whatever the name says. At 300 by 200 the picture is not square, so a 70 by
    // 70 thumbnail cannot owe its shape to the picture.
    QString writePicture(const QString& name) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(dirs.filePath(name), "PNG");
        return dirs.filePath(name);
    }
    // Each call destroys the previous widget, so pointers to its thumbnails and cards must be
    // fetched again afterwards. The removed and retried lists are not reset here.
    AttachmentUploadPreview* show(const QList<UploadedFile>& files, int width = 600,
                                  AttachmentUploadPreviewCallbacks extra = {}) {
        AttachmentUploadPreviewCallbacks callbacks = std::move(extra);
        // Set after extra is taken over, so a caller can supply other callbacks, but its own
        // onRemove or onRetry would be replaced.
        callbacks.onRemove = [this](const QString& id) { removed << id; };
        callbacks.onRetry = [this](const QString& id) { retried << id; };
        preview = std::make_unique<AttachmentUploadPreview>(callbacks);
        preview->setFiles(files);
        preview->resize(width, 300);
        preview->show();
        // Lets posted show and layout events run, so that callers measure settled geometry.
        QCoreApplication::processEvents();
        return preview.get();
    }

    TestDirs dirs;
    std::unique_ptr<AttachmentUploadPreview> preview;
    QStringList removed;
    QStringList retried;
};

} // namespace

TEST_F(AttachmentUploadPreviewTest, ThumbnailsShowTheirUploadState) {
    struct Case {
        const char* name;
        UploadStatus status;
        double progress;
        bool veil;
        // -1: no bar; 0: an indeterminate bar; otherwise the determinate value of 1000.
        int bar;
        bool retry;
    };
    // Progress 0 gives a bar whose maximum is 0, which Qt draws as busy, while 0.4 gives 0.4 *
    // 1000 = 400. A failed file has no bar even though it had reached 0.3; it keeps the veil and
    // offers a retry.
    const Case cases[] = {
        {"pending, nothing sent", UploadStatus::pending, 0, true, 0, false},
        {"pending at 40 %", UploadStatus::pending, 0.4, true, 400, false},
        {"uploading at 40 %", UploadStatus::uploading, 0.4, true, 400, false},
        {"completed", UploadStatus::completed, 1, false, -1, false},
        {"failed", UploadStatus::failed, 0.3, true, -1, true},
    };
    writePicture("p.png");
    for (const Case& c : cases) {
        // The lists outlive the widget of each case. Left uncleared, the second case would find
        // "id-1" twice and the exact comparison would fail.
        removed.clear();
        retried.clear();
        show({file("id-1", "p.png", c.status, c.progress)});
        ASSERT_EQ(preview->thumbs().size(), 1) << c.name;
        AttachmentThumb* thumb = preview->thumbs().first();
        EXPECT_TRUE(thumb->decoded()) << c.name;
        EXPECT_EQ(thumb->size(), QSize(70, 70));
        EXPECT_EQ(thumb->showsVeil(), c.veil) << c.name;
        if (c.bar < 0) {
            EXPECT_EQ(thumb->progressBar(), nullptr) << c.name;
        } else {
            ASSERT_NE(thumb->progressBar(), nullptr) << c.name;
            EXPECT_EQ(thumb->progressBar()->size(), QSize(44, 3));
            EXPECT_EQ(thumb->progressBar()->maximum(), c.bar == 0 ? 0 : 1000) << c.name;
            if (c.bar > 0) {
                EXPECT_EQ(thumb->progressBar()->value(), c.bar) << c.name;
            }
        }
        // Fatal on a mismatch, because the block below dereferences the control whenever a retry
        // is expected.
        ASSERT_EQ(thumb->retryControl() != nullptr, c.retry) << c.name;
        if (c.retry) {
            EXPECT_EQ(thumb->retryControl()->toolTip(), "Tap to retry");
            QTest::mouseClick(thumb->retryControl(), Qt::LeftButton);
            EXPECT_EQ(retried, QStringList{"id-1"}) << c.name;
        }
        // The badge removes whatever the state.
        const QRect badge = thumb->removeBadge()->geometry();
        EXPECT_EQ(badge.top(), 2);
        // QRect::right() is left + width - 1, hence the extra 1: in a thumbnail 70 wide, a badge
        // with right() at 67 leaves 70 - 67 - 1 = 2.
        EXPECT_EQ(thumb->width() - badge.right() - 1, 2);
        QTest::mouseClick(thumb->removeBadge(), Qt::LeftButton);
        EXPECT_EQ(removed, QStringList{"id-1"}) << c.name;
    }

    // A picture that cannot be decoded still gets its square.
    show({file("id-2", "missing.png", UploadStatus::completed)});
    EXPECT_FALSE(preview->thumbs().first()->decoded());
    EXPECT_EQ(preview->thumbs().first()->size(), QSize(70, 70));
}

TEST_F(AttachmentUploadPreviewTest, FileCardsShowSizeProgressAndRetry) {
    show({file("f1", "plan.pdf", UploadStatus::pending, 0, 2 * 1024 * 1024),
          file("f2", "sheet.xlsx", UploadStatus::uploading, 0.25, 1536),
          file("f3", "notes.txt", UploadStatus::failed, 0, std::nullopt)});
    const QList<AttachmentFileCard*> cards = preview->cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_FALSE(preview->imageStrip()->isVisible()) << "no images, no strip";
    // Units step by 1024 and show one decimal: 1536 / 1024 = 1.5 KB.
    EXPECT_EQ(cards[0]->sizeText(), "2.0 MB");
    EXPECT_EQ(cards[1]->sizeText(), "1.5 KB");
    EXPECT_EQ(cards[2]->sizeText(), "0 B") << "an unknown size";
    // Thumbnails differ here: a pending one at zero progress has a busy bar.
    EXPECT_EQ(cards[0]->progressBar(), nullptr) << "a pending card shows no bar";
    ASSERT_NE(cards[1]->progressBar(), nullptr);
    EXPECT_EQ(cards[1]->progressBar()->size(), QSize(80, 2));
    EXPECT_EQ(cards[1]->progressBar()->value(), 250);
    EXPECT_EQ(cards[2]->progressBar(), nullptr);
    EXPECT_EQ(cards[0]->retryControl(), nullptr);
    ASSERT_NE(cards[2]->retryControl(), nullptr);
    EXPECT_EQ(cards[2]->retryControl()->toolTip(), "Tap to retry");
    QTest::mouseClick(cards[2]->retryControl(), Qt::LeftButton);
    EXPECT_EQ(retried, QStringList{"f3"});
    QTest::mouseClick(cards[1]->removeControl(), Qt::LeftButton);
    EXPECT_EQ(removed, QStringList{"f2"});
}

TEST_F(AttachmentUploadPreviewTest, TheGridSharesTheWidthBetweenItsColumns) {
    struct Case {
        int width;
        int files;
        int columns;
        double cardWidth;
    };
    // The widths include a gap of 8 between columns: three columns in 600 share 600 - 16 = 584, or
    // 194.67 each, and two in 372 share 364, or 182 each. A single file takes the full 600 instead
    // of leaving empty columns.
    const Case cases[] = {
        {600, 3, 3, 194.67}, {600, 1, 1, 600}, {600, 5, 3, 194.67},
        {372, 3, 2, 182},    {120, 2, 1, 120},
    };
    for (const Case& c : cases) {
        QList<UploadedFile> files;
        for (int i = 0; i < c.files; ++i) {
            files << file(QString::number(i), QStringLiteral("doc%1.pdf").arg(i),
                          UploadStatus::completed);
        }
        show(files, c.width);
        AttachmentFileGrid* grid = preview->fileGrid();
        EXPECT_EQ(grid->width(), c.width);
        EXPECT_EQ(grid->columns(), c.columns) << c.width << " wide, " << c.files << " files";
        EXPECT_NEAR(grid->cardWidth(), c.cardWidth, 0.01) << c.width << " wide";
        const QList<AttachmentFileCard*> cards = preview->cards();
        // Widgets have whole-pixel widths while cardWidth() is fractional, hence the wider
        // tolerance.
        EXPECT_NEAR(cards.first()->width(), c.cardWidth, 1.0);
        // A second row exists only when files outnumber columns. With five files in three columns,
        // cards[3] opens it, one card height plus 8 down.
        if (c.files > c.columns) {
            EXPECT_EQ(cards[c.columns]->x(), 0) << "the next row starts at the left";
            EXPECT_EQ(cards[c.columns]->y(), cards[0]->height() + 8);
        }
    }
    EXPECT_EQ(AttachmentFileGrid::columnsFor(0, 0), 1);
}

TEST_F(AttachmentUploadPreviewTest, TheStripEndsWithTheOptionalControls) {
    writePicture("a.png");
    const QList<UploadedFile> mixed = {file("i1", "a.png", UploadStatus::completed),
                                       file("d1", "b.pdf", UploadStatus::completed)};
    show(mixed);
    // Without their callbacks, neither the add tile nor the clear control is created.
    EXPECT_EQ(preview->addTile(), nullptr);
    EXPECT_EQ(preview->clearImagesControl(), nullptr);
    EXPECT_TRUE(preview->imageStrip()->isVisible());
    EXPECT_EQ(preview->imageStrip()->height(), 70);
    EXPECT_GE(preview->fileGrid()->y(), preview->imageStrip()->geometry().bottom() + 8)
        << "a gap of 8 between images and files";

    int added = 0;
    int cleared = 0;
    AttachmentUploadPreviewCallbacks extra;
    extra.onAddImages = [&added] { ++added; };
    extra.onClearImages = [&cleared] { ++cleared; };
    // A null return means no control for that file. The label is a child of the given parent,
    // which therefore deletes it, and its object name carries the file id so that "lock-d1" can be
    // found inside the card.
    extra.lockControlFor = [](const UploadedFile& f, QWidget* parent) -> QWidget* {
        if (f.type == FileType::image) {
            return nullptr;
        }
        auto* lock = new QLabel(QStringLiteral("lock"), parent);
        lock->setObjectName(QStringLiteral("lock-") + f.id);
        return lock;
    };
    show(mixed, 600, extra);
    ASSERT_NE(preview->addTile(), nullptr);
    EXPECT_EQ(preview->addTile()->width(), 70);
    QTest::mouseClick(preview->addTile(), Qt::LeftButton);
    EXPECT_EQ(added, 1);
    ASSERT_NE(preview->clearImagesControl(), nullptr);
    QTest::mouseClick(preview->clearImagesControl(), Qt::LeftButton);
    EXPECT_EQ(cleared, 1);
    EXPECT_NE(preview->cards().first()->findChild<QLabel*>("lock-d1"), nullptr);

    // Updates the widget in place instead of building a new one, so sections already on screen
    // have to disappear.
    preview->setFiles({});
    EXPECT_FALSE(preview->imageStrip()->isVisible());
    EXPECT_FALSE(preview->fileGrid()->isVisible());
}
