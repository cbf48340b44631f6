/*
 * Drives the real file dialogs and checks that each kind of pick starts in the user's home folder.
 * The fixture points HOME and the working folder at two different temporary folders, and
 * startFolderOf starts a pick, waits for its dialog, reads the folder and cancels. Both settings
 * belong to the whole process, so SetUp saves them and TearDown puts them back.
 */
#include "utils/files/file_picker.h"

#include "framework/async/coro.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

QFileDialog* openFileDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden dialogs are skipped, so one that has been closed but not yet deleted is not taken
        // for the dialog of the next pick.
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The dialog-backed picker, with the user's home and the process's working folder apart, so
// a dialog that opens in the working folder shows.
class DialogFilePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(work_.isValid());
        // The optional keeps an unset HOME apart from an empty one, so TearDown can restore either
        // state exactly.
        if (qEnvironmentVariableIsSet("HOME")) {
            oldHome_ = qgetenv("HOME");
        }
        oldWork_ = QDir::currentPath();
        qputenv("HOME", home_.path().toLocal8Bit());
        ASSERT_TRUE(QDir::setCurrent(work_.path()));
        // Drops any picker installed earlier, so that instance() gives the one that opens dialogs.
        FilePicker::install(nullptr);
    }
    void TearDown() override {
        // Leaves the temporary working folder before the fixture's members are destroyed and the
        // folder is removed.
        QDir::setCurrent(oldWork_);
        if (oldHome_) {
            qputenv("HOME", *oldHome_);
        } else {
            qunsetenv("HOME");
        }
    }

    // Starts a pick, returns the folder its dialog opened in and cancels it.
    template <class T> std::string startFolderOf(QCoro::Task<T> pick) {
        TaskResult<T> result(std::move(pick));
        QFileDialog* dialog = nullptr;
        // The condition also stores the dialog it finds, so the pointer is set once the wait
        // succeeds.
        if (!QTest::qWaitFor([&] { return (dialog = openFileDialog()) != nullptr; }, 5000)) {
            ADD_FAILURE() << "no dialog opened";
            return {};
        }
        // Read before the cancel, because the dialog may be gone afterwards.
        const std::string folder = dialog->directory().absolutePath().toStdString();
        dialog->reject();
        if (!QTest::qWaitFor([&] { return result.isDone(); }, 5000)) {
            ADD_FAILURE() << "the pick did not end on cancel";
        }
        // Delivers deletions still queued by deleteLater, so no old dialog is left over when the
        // next pick starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return folder;
    }

    QTemporaryDir home_;
    QTemporaryDir work_;
    std::optional<QByteArray> oldHome_;
    QString oldWork_;
};

TEST_F(DialogFilePickerTest, EveryOpenAndSaveDialogStartsInTheHomeFolder) {
    const std::string home = QDir(home_.path()).absolutePath().toStdString();
    FilePicker& picker = FilePicker::instance();
    EXPECT_EQ(startFolderOf(picker.pickSingleImage()), home) << "one picture";
    EXPECT_EQ(startFolderOf(picker.pickImages()), home) << "several pictures";
    EXPECT_EQ(startFolderOf(picker.pickFiles()), home) << "files";
    EXPECT_EQ(startFolderOf(picker.chooseSaveLocation(
                  QStringLiteral("Save"), QStringLiteral("r.pdf"), QStringLiteral("pdf"))),
              home)
        << "save";
}

} // namespace
