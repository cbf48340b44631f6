/*
 * Tests saving files into the user's download folder, from building the file name to the message
 * shown afterwards. The fixture supplies temporary folders and a clock fixed at 15:04, so each
 * expected name carries the stamp "01-02-2025 03-04". Most tests run a save to its end and then
 * compare the returned record with what is on disk. The second fixture builds on the first and
 * adds a recorder for toasts. Clock and toast service are installed globally, so the teardown
 * methods reset them.
 */
#include "dev_log_capture.h"
#include "l10n/app_localizations.h"
#include "recording_toasts.h"
#include "shared/toast/app_toast.h"
#include "shared/toast/save_file_toast.h"
#include "shared/toast/toast_overlay_service.h"
#include "test_dirs.h"
#include "utils/files/save_file_util.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file fails the comparison with its
    // expected content.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class SaveFileUtilTest : public ::testing::Test {
protected:
    // The utility keeps a pointer to the fixture's clock, and TearDown takes it back before the
    // clock is destroyed.
    void SetUp() override { SaveFileUtil::setTimeSource(&time); }
    void TearDown() override { SaveFileUtil::setTimeSource(nullptr); }

    QString appFolder(const QString& sub) const {
        // The sub folder is chosen by the extension: Images, Videos, Audio or Files.
        return dirs.home() + QStringLiteral("/Downloads/myVelmoraDownloads/") + sub;
    }

    SaveFileResult saveBytes(const QByteArray& bytes, const QString& extension,
                             const QString& name) {
        // saveFileSilently only says yes or no; the streamed save gives the record.
        const QString source = dirs.filePath(QStringLiteral("source.bin"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Closing flushes the buffered bytes; the save reads the file by its path and must find it
        // complete.
        file.close();
        return saveStreamed(extension, name, source);
    }

    SaveFileResult saveStreamed(const QString& extension, const QString& name,
                                const QString& source) {
        const auto result = runTask(SaveFileUtil::saveStreamedFile(extension, name, source), 20000);
        if (!result) {
            ADD_FAILURE() << "save did not finish";
            // The empty record lets the calling test go on to its own checks, after the failure
            // has been noted here.
            return {};
        }
        return *result;
    }

    TestDirs dirs;
    // 1 February 2025, 15:04 local time.
    VirtualTimeSource time{QDateTime(QDate(2025, 2, 1), QTime(15, 4, 30), Qt::LocalTime)};
};

TEST_F(SaveFileUtilTest, BuildsReadableSanitisedNames) {
    const struct {
        const char* extension;
        const char* name;
        // 0 adds nothing; a higher number is appended in brackets after the stamp, as in " (2)".
        int index;
        const char* expected;
    } cases[] = {
        {"pdf", "report", 0, "report 01-02-2025 03-04.pdf"},
        {".PDF ", "report", 2, "report 01-02-2025 03-04 (2).pdf"},
        {"", "report", 0, "report 01-02-2025 03-04"},
        {"p/d\\f?", "x", 0, "x 01-02-2025 03-04.pdf"},
        {"abcdefghijklmnopqrstuvwxyz", "x", 0, "x 01-02-2025 03-04.abcdefghijklmnop"},
        {"pdf", "  . . ", 0, "file 01-02-2025 03-04.pdf"},
        {"pdf", "a?b", 0, "a_b 01-02-2025 03-04.pdf"},
        {"pdf", "???", 0, "___ 01-02-2025 03-04.pdf"},
        {"txt", "../../x", 0, "_.._x 01-02-2025 03-04.txt"},
        {"txt", "a\t\tb\nc", 0, "a b c 01-02-2025 03-04.txt"},
        {"txt",
         "\x01"
         "bad\x1f#",
         0, "_bad__ 01-02-2025 03-04.txt"},
        {"txt", "<C:\\con|nul>", 0, "_C__con_nul_ 01-02-2025 03-04.txt"},
        // Invisible format characters go: none can fake an extension or hide a letter.
        {"exe", "invoice\u202Egpj", 0, "invoicegpj 01-02-2025 03-04.exe"},
        {"exe", "photo\u202E\u2066gpj.\u2069\u202C", 0, "photogpj 01-02-2025 03-04.exe"},
        {"txt", "in\u200Bvo\u200Cice\u200D\uFEFF\u2060", 0, "invoice 01-02-2025 03-04.txt"},
        {"txt", "\u200Ea\u200F\u061Cb\u00AD", 0, "ab 01-02-2025 03-04.txt"},
        {"txt", "a\U000E0041\U000E007Fb", 0, "ab 01-02-2025 03-04.txt"},
        {"txt", "a \u200B b", 0, "a b 01-02-2025 03-04.txt"},
        {"txt", "\u202E\u200B\u2067", 0, "file 01-02-2025 03-04.txt"},
        {"p\u202Edf\u200B", "x", 0, "x 01-02-2025 03-04.pdf"},
        {"pdf", "\u1019\u103C\u1014\u103A\u1019\u102C", 0,
         "\u1019\u103C\u1014\u103A\u1019\u102C 01-02-2025 03-04.pdf"},
    };
    for (const auto& c : cases) {
        // The table holds UTF-8 text, and reading it as Latin-1 would break the Myanmar row and
        // the invisible characters.
        EXPECT_EQ(SaveFileUtil::buildSaveFileName(QString::fromUtf8(c.extension),
                                                  QString::fromUtf8(c.name), c.index),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(SaveFileUtilTest, TheClockIsTwelveHourWithoutDayHalf) {
    // Midnight and noon both show 12, never 00. Two times twelve hours apart get the same stamp,
    // 03:04 and 15:04 for example, so the stamp alone does not make a name unique.
    const struct {
        QTime time;
        const char* stamp;
    } cases[] = {
        {QTime(0, 5), "01-02-2025 12-05"},
        {QTime(9, 59), "01-02-2025 09-59"},
        {QTime(12, 0), "01-02-2025 12-00"},
        {QTime(23, 59), "01-02-2025 11-59"},
    };
    for (const auto& c : cases) {
        VirtualTimeSource at(QDateTime(QDate(2025, 2, 1), c.time, Qt::LocalTime));
        // Replaces the fixture's clock for this row.
        SaveFileUtil::setTimeSource(&at);
        EXPECT_EQ(SaveFileUtil::timeNow(), QString::fromLatin1(c.stamp));
    }
}

TEST_F(SaveFileUtilTest, LongNamesAreCutAtACodePointToFit255Bytes) {
    // "မြန်မာ" repeated: three UTF-8 bytes per code unit; a trailing blank
    // lands at the cut.
    QString name;
    // Each pass adds 7 code units or 19 bytes, so 43 passes give 301 units and 817 bytes. A limit
    // counted in characters would let far too much through.
    while (name.size() < 300) {
        name += QStringLiteral("မြန်မာ ");
    }
    name += QStringLiteral("😀😀");
    for (const char* extension : {"pdf", ""}) {
        // The stamp with its leading blank takes 17 bytes and ".pdf" another 4, which leaves at
        // most 234 bytes for the name itself.
        const QString built = SaveFileUtil::buildSaveFileName(QString::fromLatin1(extension), name);
        EXPECT_LE(built.toUtf8().size(), 255);
        // The lower limit makes sure that the name is cut no more than needed.
        EXPECT_GT(built.toUtf8().size(), 240);
        // Everything before the stamp is what remains of the given name.
        const QString stem = built.left(built.indexOf(QStringLiteral(" 01-02-2025")));
        EXPECT_FALSE(stem.endsWith(QLatin1Char(' ')));
        // The name may only lose its end; nothing in the middle is replaced or dropped.
        EXPECT_TRUE(name.startsWith(stem));
        // Half of a surrogate pair does not survive the trip through UTF-8, so a bad cut would
        // show as a difference.
        EXPECT_EQ(QString::fromUtf8(built.toUtf8()), built) << "split code point";
    }
}

TEST_F(SaveFileUtilTest, ExtensionsChooseTheSubFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"JPG", "Images"}, {".heic", "Images"}, {"svg", "Images"},   {"MP4", "Videos"},
        {"3gp", "Videos"}, {"opus", "Audio"},   {"flac", "Audio"},   {"pdf", "Files"},
        {"", "Files"},     {"???", "Files"},    {"tar.gz", "Files"},
    };
    for (const auto& [extension, folder] : cases) {
        // The extension is resolved first, as the folder lookup works on the cleaned form: "JPG"
        // and ".heic" are matched without regard to case or dot.
        EXPECT_EQ(SaveFileUtil::subFolderFor(
                      SaveFileUtil::resolveSaveExtension(QString::fromUtf8(extension))),
                  QString::fromLatin1(folder))
            << extension;
    }
    // If nothing usable remains, the result is "bin". It is never empty.
    EXPECT_EQ(SaveFileUtil::resolveSaveExtension(QStringLiteral(" ?? ")), QStringLiteral("bin"));
}

TEST_F(SaveFileUtilTest, SavesWithoutEverOverwriting) {
    const QString folder = appFolder(QStringLiteral("Files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // This is exactly the name the first save would choose, because the clock stands still.
    QFile existing(folder + QStringLiteral("/report 01-02-2025 03-04.pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    const auto first =
        runTask(SaveFileUtil::saveFileSilently("first", QStringLiteral("pdf"), "report"), 20000);
    // The upper-case extension resolves to "pdf" and so collides with the two files already there.
    const SaveFileResult second = saveBytes("second", QStringLiteral("PDF"), "report");

    ASSERT_TRUE(first.has_value() && *first);
    // The older file keeps its content, and the new ones move on to (1) and (2).
    EXPECT_EQ(contentOf(existing.fileName()), "old");
    EXPECT_EQ(contentOf(folder + QStringLiteral("/report 01-02-2025 03-04 (1).pdf")), "first");
    EXPECT_EQ(second.path, folder + QStringLiteral("/report 01-02-2025 03-04 (2).pdf"));
    EXPECT_EQ(contentOf(second.path), "second");
    EXPECT_TRUE(second.publishedPublicly);
    EXPECT_FALSE(second.failure.has_value());
}

TEST_F(SaveFileUtilTest, HostileNamesStayInsideTheFolder) {
    const QString folder = appFolder(QStringLiteral("Files"));
    // Parent steps, absolute paths, the home shorthand, reserved device names and control
    // characters; each must end up as an ordinary name.
    for (const char* name : {"../../x", "/etc/passwd", "a/../../b", "..", ".", "~", "CON", "nul",
                             "a\\..\\..\\b", "\n", "x\x7f"}) {
        const SaveFileResult result = saveBytes("data", QStringLiteral("txt"), name);
        // Has to stop the test: an empty path would make the folder check below look at the
        // working folder instead.
        ASSERT_FALSE(result.path.isEmpty()) << name;
        EXPECT_EQ(QFileInfo(result.path).absolutePath(), folder) << name;
        EXPECT_EQ(contentOf(result.path), "data");
    }
    // Extensions cannot leave the folder either.
    const SaveFileResult sneaky = saveBytes("data", QStringLiteral("/../../evil"), "x");
    EXPECT_EQ(QFileInfo(sneaky.path).absolutePath(), folder);
    // Nothing may land in the home folder itself. Only files are listed, since the Downloads
    // folder is meant to be there.
    EXPECT_EQ(QDir(dirs.home()).entryList(QDir::Files), QStringList());
}

TEST_F(SaveFileUtilTest, AStreamedFileIsMovedIntoPlace) {
    // Fixes the mask for new files, so the mode expected below does not depend on who runs the
    // test: 0666 without 022 is 0644. The old mask returns right after the save.
    const mode_t previousUmask = ::umask(022);
    // Downloads are written owner-only in the program's folders.
    const QString source = dirs.filePath(QStringLiteral("download.part"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    file.write("movie");
    file.close();

    const SaveFileResult result =
        saveStreamed(QStringLiteral("mp4"), QStringLiteral("clip"), source);
    ::umask(previousUmask);

    EXPECT_EQ(result.path,
              appFolder(QStringLiteral("Videos")) + QStringLiteral("/clip 01-02-2025 03-04.mp4"));
    EXPECT_EQ(contentOf(result.path), "movie");
    // The file is moved, not copied, so the download is gone from its old place.
    EXPECT_FALSE(QFileInfo::exists(source));
    // The user's saved copy has the mode of any file they make, not the program's private one.
    EXPECT_EQ(QFileInfo(result.path).permissions() &
                  (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                   QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther);
}

TEST_F(SaveFileUtilTest, AFailedSaveLeavesNothingBehind) {
    DevLogCapture log;
    // The source was never created, so the save fails when it gets to the file.
    const SaveFileResult result = saveStreamed(QStringLiteral("mp4"), QStringLiteral("clip"),
                                               dirs.filePath(QStringLiteral("never-downloaded")));

    EXPECT_EQ(result.failure, SaveFileFailure::writeFailed);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_FALSE(result.publishedPublicly);
    // The list is empty whether the folder was created or not; what counts is that no partial file
    // stays behind.
    EXPECT_EQ(QDir(appFolder(QStringLiteral("Videos"))).entryList(QDir::Files), QStringList());
    // Must hold before first() is called below, which needs a list with an entry.
    ASSERT_EQ(log.lines.filter(QStringLiteral("[SaveFileUtil] Save failed: ")).size(), 1);
    // Code 2 is ENOENT: the system's error reaches the log, while the caller gets only the general
    // failure.
    EXPECT_TRUE(log.lines.filter(QStringLiteral("[SaveFileUtil] Save failed: "))
                    .first()
                    .contains(QStringLiteral("FileSystemException(code=2 ")));
}

TEST_F(SaveFileUtilTest, AFolderWeMayNotWriteIsAPermissionFailure) {
    // /sys refuses new entries even to root.
    const QByteArray probe = "/sys/velmora-save-probe";
    // The test makes sense only if the system refuses the folder for lack of permission. If it can
    // be created, or fails for another reason such as a read-only mount, the test is skipped.
    if (::mkdir(probe.constData(), 0755) == 0 || (errno != EACCES && errno != EPERM)) {
        GTEST_SKIP() << "no folder here refuses writes";
    }
    // The download folder is looked up in this XDG file, which here points it to a place where no
    // folder can be made.
    QFile dirsFile(dirs.config() + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirsFile.open(QIODevice::WriteOnly));
    dirsFile.write("XDG_DOWNLOAD_DIR=\"/sys/velmora-downloads\"\n");
    dirsFile.close();

    const SaveFileResult result = saveBytes("data", QStringLiteral("pdf"), "x");

    EXPECT_EQ(result.failure, SaveFileFailure::permissionDenied);
    EXPECT_TRUE(result.path.isEmpty());
}

TEST(SaveFileFailures, OsErrorsAndTheirTexts) {
    // Only these two codes mean that permission is missing. A full disk, a used-up quota or a
    // read-only file system must not lead to a message that asks for permission.
    for (int code : {EACCES, EPERM}) {
        EXPECT_EQ(SaveFileUtil::failureForOsError(code), SaveFileFailure::permissionDenied);
    }
    for (int code : {ENOSPC, EIO, ENOENT, EROFS, EDQUOT}) {
        EXPECT_EQ(SaveFileUtil::failureForOsError(code), SaveFileFailure::writeFailed);
    }
    const AppLocalizationsEn en;
    EXPECT_EQ(SaveFileUtil::failureMessage(en, SaveFileFailure::permissionDenied),
              QStringLiteral("Storage permission is required to save this file"));
    EXPECT_EQ(SaveFileUtil::failureMessage(en, SaveFileFailure::timedOut),
              QStringLiteral("Saving took too long. Please try again"));
    EXPECT_EQ(SaveFileUtil::failureMessage(en, SaveFileFailure::writeFailed),
              QStringLiteral("Error saving file to device"));
    const AppLocalizationsMy my;
    // Compared with the localisation's own text, so a new translation does not break the test. The
    // check below makes sure that it is not simply the English text.
    EXPECT_EQ(SaveFileUtil::failureMessage(my, SaveFileFailure::writeFailed),
              my.error_saving_file_to_device());
    EXPECT_NE(my.error_saving_file_to_device(), en.error_saving_file_to_device());
}

TEST(SaveFileUtilTwin, OnlyAppPrivateSharedStorageHasAPublicTwin) {
    // The part from Android/data up to files gives way to the public download folder, while the
    // sub folder and the file name stay as they are. A path of any other shape has no twin.
    EXPECT_EQ(SaveFileUtil::publicTwinOf(
                  QStringLiteral("/storage/emulated/0/Android/data/app/files/Images/a b.jpg")),
              QStringLiteral("/storage/emulated/0/Download/myVelmoraDownloads/Images/a b.jpg"));
    EXPECT_EQ(SaveFileUtil::publicTwinOf(QStringLiteral("/Users/me/Downloads/a.jpg")),
              std::nullopt);
}

} // namespace

namespace {

class SaveFileToastTest : public SaveFileUtilTest {
protected:
    void SetUp() override {
        // The base fixture goes first here and last in TearDown, so the toasts are set up and
        // taken down while the save utility still has its clock.
        SaveFileUtilTest::SetUp();
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&time);
    }
    void TearDown() override {
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
        SaveFileUtilTest::TearDown();
    }

    QString saveFile(QWidget* context, const QString& extension) {
        const auto result =
            runTask(saveFileWithToast(context, "bytes", extension, QStringLiteral("photo")), 20000);
        // An empty string means a failed save, so an unfinished one needs a text of its own.
        return result.value_or(QStringLiteral("<unfinished>"));
    }

    RecordingToasts toasts;
};

TEST_F(SaveFileToastTest, ToldAsAToastWhileTheScreenIsThere) {
    QWidget screen;
    const QString saved = saveFile(&screen, QStringLiteral("png"));
    EXPECT_EQ(saved,
              appFolder(QStringLiteral("Images")) + QStringLiteral("/photo 01-02-2025 03-04.png"));
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].title.text, QStringLiteral("File saved successfully"));
    EXPECT_EQ(toasts.shown[0].kind, ToastKind::success);

    // The screen went away while saving: the file is saved, nobody is told.
    auto* gone = new QWidget;
    auto pending = saveFileWithToast(gone, "bytes", QStringLiteral("png"), "later");
    // Deleted before the event loop runs again; the rest of the save must notice this and must not
    // touch the widget.
    delete gone;
    TaskResult<QString> result(std::move(pending));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return result.isDone(); }, 20000));
    // The result may be read only after isDone; the file has to exist although its screen is gone.
    EXPECT_TRUE(QFileInfo::exists(result.get()));
    // Still the one toast from the first save.
    EXPECT_EQ(toasts.shown.size(), 1u);
}

TEST_F(SaveFileToastTest, AFailureShowsItsTextAsAnError) {
    // A file where the folder tree should begin.
    QFile blocker(dirs.home() + QStringLiteral("/Downloads"));
    // The home folder may not exist yet, and without it the blocking file could not be created.
    ASSERT_TRUE(QDir().mkpath(dirs.home()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QWidget screen;

    // With a plain file named Downloads in the way, no folder can be made below it, and the failed
    // save returns an empty path.
    EXPECT_EQ(saveFile(&screen, QStringLiteral("png")), QString());
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].title.text, QStringLiteral("Error saving file to device"));
    EXPECT_EQ(toasts.shown[0].kind, ToastKind::error);
}

} // namespace
