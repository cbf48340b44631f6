/*
 * Tests saving a PDF with a scripted save dialog in place of the real one. Each test sets the
 * location the dialog will answer with, calls save, and then checks the outcome and what is on
 * disk. The fake is installed in SetUp and removed in TearDown, because the installed picker is
 * shared by the whole process.
 */
#include "dev_log_capture.h"
#include "utils/files/file_picker.h"
#include "utils/files/pdf_file_saver.h"

#include "framework/async/coro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakeSaveDialog : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString title, QString name,
                                                           QString extension) override {
        // Keeps the arguments in call order, so a test can check what the user would have been
        // shown.
        asked = QStringList{title, name, extension};
        co_return location;
    }
    // No value stands for a cancelled dialog.
    std::optional<QString> location;
    QStringList asked;
};

class PdfFileSaverTest : public ::testing::Test {
protected:
    void SetUp() override { FilePicker::install(dialog); }
    void TearDown() override { FilePicker::install(nullptr); }

    PdfSaveOutcome save(const QByteArray& bytes) {
        const auto result = runTask(
            PdfFileSaver::save(bytes, QStringLiteral("Save receipt"), QStringLiteral("r.pdf")),
            10000);
        // A save that does not finish in time counts as failed too.
        return result.value_or(PdfSaveOutcome::failed);
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeSaveDialog> dialog = std::make_shared<FakeSaveDialog>();
};

TEST_F(PdfFileSaverTest, WritesWhereTheUserChose) {
    const QString target = dir.filePath(QStringLiteral("chosen.pdf"));
    dialog->location = target;

    EXPECT_EQ(save("%PDF-1.4 receipt"), PdfSaveOutcome::saved);

    // The test passes no extension; the saver supplies "pdf" itself.
    EXPECT_EQ(dialog->asked, (QStringList{"Save receipt", "r.pdf", "pdf"}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "%PDF-1.4 receipt");
}

TEST_F(PdfFileSaverTest, CancellingSavesNothing) {
    dialog->location = std::nullopt;
    EXPECT_EQ(save("%PDF"), PdfSaveOutcome::dismissed);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PdfFileSaverTest, AFailedWriteIsNotASuccess) {
    DevLogCapture log;
    // The temporary folder exists but the subfolder does not, and the saver is expected to fail
    // instead of creating it.
    dialog->location = dir.filePath(QStringLiteral("no-such-folder/r.pdf"));
    EXPECT_EQ(save("%PDF"), PdfSaveOutcome::failed);
    // The log line proves that the write itself failed, since the outcome alone would look the
    // same after a timeout.
    EXPECT_EQ(log.lines.filter(QStringLiteral("[PdfFileSaver] write failed: ")).size(), 1);
}

} // namespace
