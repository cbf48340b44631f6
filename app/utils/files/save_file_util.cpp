/*
 * Saves bytes or an existing file under a dated name in a per-type subfolder of the user's
 * downloads. The public calls meet in one coroutine, which settles the extension and folders, then
 * runs the blocking work in the background. That work creates the folders, claims an unused name
 * by creating an empty file, and fills or replaces that file. Errors travel as exceptions inside
 * the job and leave it as a failure value. Log lines are collected in the job and written once it
 * has returned.
 */
#include "utils/files/save_file_util.h"

#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "utils/background/background_task.h"

#include "framework/async/time_source.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>

namespace {

// Used both for the save path and for the path built by publicTwinOf, which have to agree.
const QString kAppFolder = QStringLiteral("myVelmoraDownloads");
// Claims give up after this many taken names (a folder full of one name).
constexpr int kMaxClaimAttempts = 100000;

// Not owned; null selects the real clock. File names are built on the save thread, so a
// replacement must be set before a save starts and stay alive until it ends.
TimeSource* timeSourceOverride = nullptr;

// With Unicode properties on, \s also matches characters such as the no-break space.
const QRegularExpression& whitespaceRun() {
    static const QRegularExpression re(QStringLiteral("\\s+"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Covers the path separators as well, so a name can't introduce another folder level.
const QRegularExpression& illegalFileNameChars() {
    static const QRegularExpression re(QStringLiteral("[<>:\"/\\\\|?*#\\x{0}-\\x{1F}]"));
    return re;
}

// Bidirectional controls, zero-width characters and the other invisible format characters:
// "invoice\u202Egpj.exe" would show as "invoiceexe.jpg".
const QRegularExpression& formatChars() {
    static const QRegularExpression re(QStringLiteral("\\p{Cf}"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& edgeDots() {
    static const QRegularExpression re(QStringLiteral("^\\.+|\\.+$"));
    return re;
}

const QRegularExpression& leadingDot() {
    static const QRegularExpression re(QStringLiteral("^\\."));
    return re;
}

// An error of the file system with its OS error code.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString& operation, const QString& path, int code)
        : std::runtime_error(QStringLiteral("%1 failed, path = '%2' (OS Error: %3, errno = %4)")
                                 .arg(operation, path, QString::fromLocal8Bit(std::strerror(code)))
                                 .arg(code)
                                 .toStdString()),
          code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The order matters. Whitespace is collapsed before illegal characters are replaced, so a tab or
// line break becomes a space and not "_": "a\tb/c" gives "a b_c". Removing edge dots can expose a
// space, hence the second trim: "notes .." becomes "notes". A name made only of dots ends up
// empty, which the caller has to handle.
QString sanitizeSegment(QString name) {
    name.remove(formatChars());
    name.replace(whitespaceRun(), QStringLiteral(" "));
    name.replace(illegalFileNameChars(), QStringLiteral("_"));
    name = name.trimmed();
    name.remove(edgeDots());
    return name.trimmed();
}

// Whole code points from the start while they fit in `maxBytes` of UTF-8.
QString clampUtf8(const QString& text, int maxBytes) {
    if (text.toUtf8().size() <= maxBytes) {
        return text;
    }
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character in two QChars and must be kept or dropped whole. With
        // a limit of 4, an "a" (1 byte), an "é" (2) and an emoji (4) are cut to "aé", since 3 + 4
        // exceeds 4.
        const qsizetype length =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
        const int size = static_cast<int>(text.mid(i, length).toUtf8().size());
        if (bytes + size > maxBytes) {
            break;
        }
        out += text.mid(i, length);
        bytes += size;
        i += length;
    }
    // The cut may fall just after a space, which would otherwise double up with the space that
    // begins the date.
    while (!out.isEmpty() && out.back().isSpace()) {
        out.chop(1);
    }
    return out;
}

// Illegal characters are deleted here rather than replaced, so " .JPG" gives "jpg" and "p/df"
// gives "pdf". Dots inside survive, as in "tar.gz". The result may be empty.
QString sanitizeExtension(const QString& extension) {
    QString e = extension.trimmed().toLower();
    e.remove(formatChars());
    e.remove(leadingDot());
    e.remove(illegalFileNameChars());
    e.remove(whitespaceRun());
    return clampUtf8(e, SaveFileUtil::kMaxExtensionBytes);
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Creates the missing levels one at a time from the top, so an error names the level that failed.
// A relative path is built up without a leading slash.
void makeFolders(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QStringList parts = clean.split(QLatin1Char('/'));
    QString current = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        if (part.isEmpty()) {
            continue;
        }
        current = current.isEmpty() || current.endsWith(QLatin1Char('/'))
                      ? current + part
                      : current + QLatin1Char('/') + part;
        struct stat info {};
        // stat follows links, so a link to a folder counts as an existing folder.
        if (::stat(nativePath(current).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            continue;
        }
        // EEXIST is tolerated because another process may create the level between the two calls.
        // If a plain file stands there, the next step below it fails with ENOTDIR instead.
        if (::mkdir(nativePath(current).constData(), 0755) != 0 && errno != EEXIST) {
            throw FileSystemError(QStringLiteral("Creation of directory"), current, errno);
        }
    }
}

// write may accept fewer bytes than offered, so the pointer and the remaining size advance until
// nothing is left. A call interrupted by a signal is repeated. A size of zero writes nothing.
void writeAll(int fd, const char* data, qsizetype size, const QString& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileSystemError(QStringLiteral("Write"), path, errno);
        }
        data += written;
        size -= written;
    }
}

// Owns one descriptor. The destructor closes it quietly on error paths; the explicit close is for
// files just written, where a failure to close can mean lost data and has to be reported.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void close(const QString& path) {
        // The member is cleared before closing, so the destructor can't close the same number
        // again, even when this call throws.
        const int fd = std::exchange(fd_, -1);
        if (fd >= 0 && ::close(fd) != 0) {
            throw FileSystemError(QStringLiteral("Close"), path, errno);
        }
    }

private:
    int fd_;
};

struct BytesSource {
    QByteArray bytes;
};
struct FileSource {
    QString path;
};
using SaveSource = std::variant<BytesSource, FileSource>;

void copyInto(const QString& from, int target, const QString& targetPath) {
    Fd source(::open(nativePath(from).constData(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) {
        throw FileSystemError(QStringLiteral("Open"), from, errno);
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The target may be partly filled at this point; the exception leads to its removal in
            // saveToAppDownloadsFolder.
            throw FileSystemError(QStringLiteral("Read"), from, errno);
        }
        if (got == 0) {
            return;
        }
        writeAll(target, buffer, got, targetPath);
    }
}

// Puts the source into the claimed file `fd` at `target`.
void writeTo(const SaveSource& source, Fd& fd, const QString& target, QStringList& log) {
    if (const auto* bytes = std::get_if<BytesSource>(&source)) {
        writeAll(fd.get(), bytes->bytes.constData(), bytes->bytes.size(), target);
        fd.close(target);
        return;
    }
    const QString& from = std::get<FileSource>(source).path;
    struct stat claimed {};
    // The mode is read before the rename, because the rename puts the source's inode, with the
    // source's mode, in place of the claimed file. The claimed file was created with 0644 less the
    // umask, which is the mode the result should have.
    const bool hasMode = ::fstat(fd.get(), &claimed) == 0;
    fd.close(target);
    // Replaces the empty claimed file in one step on the same volume.
    if (::rename(nativePath(from).constData(), nativePath(target).constData()) == 0) {
        // The source was private to the program; the user's copy gets the usual mode.
        if (hasMode) {
            ::chmod(nativePath(target).constData(), claimed.st_mode & 07777);
        }
        return;
    }
    // Reached when the rename fails, as it does between volumes. The claimed file is reopened and
    // filled by copying, and O_NOFOLLOW refuses a link that has taken its place.
    Fd again(::open(nativePath(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW));
    if (again.get() < 0) {
        throw FileSystemError(QStringLiteral("Open"), target, errno);
    }
    copyInto(from, again.get(), target);
    again.close(target);
    // The source is deleted only after the copy has closed without error, so a failed copy leaves
    // it intact. By now the user's file is complete, so a failed deletion is logged and the save
    // still succeeds.
    if (::unlink(nativePath(from).constData()) != 0) {
        const FileSystemError error(QStringLiteral("Deletion"), from, errno);
        log << QStringLiteral("[SaveFileUtil] source cleanup failed: %1 (%2)")
                   .arg(from, QString::fromUtf8(error.what()));
    }
}

struct SaveRun {
    SaveFileResult result;
    QStringList log;
};

SaveRun saveToAppDownloadsFolder(const QString& extension, const QString& name,
                                 const SaveSource& source, const QString& subFolder,
                                 const QString& base) {
    SaveRun run;
    QString claimed;
    try {
        const QString folder = base + QLatin1Char('/') + kAppFolder + QLatin1Char('/') + subFolder;
        makeFolders(folder);
        // Fd can't be copied or moved, so the optional lets it be constructed in place once a name
        // is won.
        std::optional<Fd> fd;
        for (int index = 0; !fd; ++index) {
            if (index >= kMaxClaimAttempts) {
                throw FileSystemError(QStringLiteral("Creation"), folder, EEXIST);
            }
            const QString candidate =
                folder + QLatin1Char('/') + SaveFileUtil::buildSaveFileName(extension, name, index);
            // O_EXCL makes the check and the creation one step: of two savers trying the same
            // name, one gets it and the other moves on to the next index.
            const int opened = ::open(nativePath(candidate).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (opened >= 0) {
                fd.emplace(opened);
                claimed = candidate;
                break;
            }
            // errno is kept because the lstat below may overwrite it.
            const int code = errno;
            struct stat info {};
            // If something holds the name, even a dangling link, the next index is tried. If
            // nothing is there, the name was not the obstacle and further tries would not help: in
            // a folder without write permission, open gives EACCES, lstat finds nothing, and
            // EACCES is thrown.
            if (::lstat(nativePath(candidate).constData(), &info) != 0) {
                throw FileSystemError(QStringLiteral("Creation"), candidate, code);
            }
        }
        writeTo(source, *fd, claimed, run.log);
        const QString absolute = QFileInfo(claimed).absoluteFilePath();
        run.log << QStringLiteral("[SaveFileUtil] write complete, file=") + absolute;
        run.result = SaveFileResult{std::nullopt, absolute, true};
    } catch (const std::exception& e) {
        const auto* fsError = dynamic_cast<const FileSystemError*>(&e);
        const QString error = QString::fromUtf8(e.what());
        const QString description =
            fsError ? QStringLiteral("FileSystemException(code=%1 %2)")
                          .arg(fsError->code())
                          .arg(QString::fromLocal8Bit(std::strerror(fsError->code())))
                    : QStringLiteral("Exception: ") + error;
        run.log << QStringLiteral("[SaveFileUtil] Save failed: %1 | %2").arg(error, description);
        struct stat info {};
        // Removes the empty or partial file so that a failed save leaves none behind. The name is
        // still empty when the failure came before the claim, and then there is nothing to delete.
        if (!claimed.isEmpty() && ::lstat(nativePath(claimed).constData(), &info) == 0 &&
            ::unlink(nativePath(claimed).constData()) != 0) {
            const FileSystemError cleanup(QStringLiteral("Deletion"), claimed, errno);
            run.log << QStringLiteral("[SaveFileUtil] cleanup delete failed: %1 (%2)")
                           .arg(claimed, QString::fromUtf8(cleanup.what()));
        }
        const SaveFileFailure failure = fsError ? SaveFileUtil::failureForOsError(fsError->code())
                                                : SaveFileFailure::writeFailed;
        run.result = SaveFileResult{failure, QString(), false};
    }
    return run;
}

QCoro::Task<SaveFileResult> save(QString extension, QString name, SaveSource source) {
    const QString resolved = SaveFileUtil::resolveSaveExtension(extension);
    const QString subFolder = SaveFileUtil::subFolderFor(resolved);
    const QString base = SaveFileUtil::baseFolder();
    // The job captures copies, so it does not depend on the coroutine's own variables.
    auto work = runInBackground<SaveRun>([resolved, name, source, subFolder, base] {
        return saveToAppDownloadsFolder(resolved, name, source, subFolder, base);
    });
    const SaveRun run = co_await work;
    for (const QString& line : run.log) {
        devLog(line);
    }
    co_return run.result;
}

} // namespace

void SaveFileUtil::setTimeSource(TimeSource* timeSource) {
    timeSourceOverride = timeSource;
}

QString SaveFileUtil::timeNow() {
    // Also called on the save thread: the real clock is read directly there.
    const QDateTime local =
        (timeSourceOverride ? timeSourceOverride->now() : QDateTime::currentDateTime())
            .toLocalTime();
    // Midnight and noon show as 12, so 00:05 gives "12-05" and 15:07 gives "03-07". A hyphen
    // stands in for the colon, which is not allowed in these names.
    const int hour12 = local.time().hour() % 12 == 0 ? 12 : local.time().hour() % 12;
    return local.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(" %1-%2")
               .arg(hour12, 2, 10, QLatin1Char('0'))
               .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
}

QString SaveFileUtil::resolveSaveExtension(const QString& extension) {
    const QString sanitized = sanitizeExtension(extension);
    return sanitized.isEmpty() ? QStringLiteral("bin") : sanitized;
}

// The comparison is exact and expects the lower-case result of resolveSaveExtension; "JPG" would
// land in Files.
QString SaveFileUtil::subFolderFor(const QString& extension) {
    static const QStringList images = {"jpg",  "jpeg", "png", "gif",  "webp", "bmp",
                                       "heic", "heif", "svg", "tiff", "ico"};
    static const QStringList videos = {"mp4", "mov", "avi", "mkv", "webm", "m4v", "wmv", "3gp"};
    static const QStringList audio = {"mp3", "m4a", "wav", "ogg", "opus", "aac", "flac", "amr"};
    if (images.contains(extension)) {
        return QStringLiteral("Images");
    }
    if (videos.contains(extension)) {
        return QStringLiteral("Videos");
    }
    if (audio.contains(extension)) {
        return QStringLiteral("Audio");
    }
    return QStringLiteral("Files");
}

QString SaveFileUtil::buildSaveFileName(const QString& extension, const QString& name, int index) {
    const QString e = sanitizeExtension(extension);
    // The tail is built first because it must survive whole, and only the name is shortened to
    // fit. " 05-03-2024 03-07 (1).pdf" takes 25 bytes, which leaves the name kMaxFileNameBytes
    // less 25. Index 0 adds no number.
    QString tail = QLatin1Char(' ') + timeNow();
    if (index >= 1) {
        tail += QStringLiteral(" (%1)").arg(index);
    }
    if (!e.isEmpty()) {
        tail += QLatin1Char('.') + e;
    }
    QString n = sanitizeSegment(name);
    if (n.isEmpty()) {
        n = QStringLiteral("file");
    }
    const int budget = std::max(1, kMaxFileNameBytes - static_cast<int>(tail.toUtf8().size()));
    return clampUtf8(n, budget) + tail;
}

QString SaveFileUtil::baseFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty()) {
        return downloads;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

SaveFileFailure SaveFileUtil::failureForOsError(int code) {
    return code == EACCES || code == EPERM ? SaveFileFailure::permissionDenied
                                           : SaveFileFailure::writeFailed;
}

// Works on the text alone and does not check that either file exists. A path under /Android/data/
// ending in "Images/a.jpg" keeps those two parts below the public download folder.
std::optional<QString> SaveFileUtil::publicTwinOf(const QString& path) {
    if (!path.contains(QLatin1String("/Android/data/"))) {
        return std::nullopt;
    }
    // All three values are filled in by one arg call, so a "%1" inside a file name is not taken
    // for a placeholder.
    const QFileInfo file(path);
    return QStringLiteral("/storage/emulated/0/Download/%1/%2/%3")
        .arg(kAppFolder, file.dir().dirName(), file.fileName());
}

QCoro::Task<bool> SaveFileUtil::saveFileSilently(QByteArray bytes, QString fileExtension,
                                                 QString identifier) {
    auto run = save(fileExtension, identifier, BytesSource{bytes});
    const SaveFileResult result = co_await run;
    co_return !result.path.isEmpty();
}

// Success consumes the source: it is renamed into place, or copied and then deleted. On failure it
// stays where it was.
QCoro::Task<SaveFileResult> SaveFileUtil::saveStreamedFile(QString extension, QString name,
                                                           QString sourcePath) {
    auto run = save(extension, name, FileSource{sourcePath});
    co_return co_await run;
}

QString SaveFileUtil::failureMessage(const AppLocalizations& texts, SaveFileFailure failure) {
    switch (failure) {
    case SaveFileFailure::permissionDenied:
        return texts.shellTexts().storage_permission_required();
    case SaveFileFailure::timedOut:
        return texts.shellTexts().saving_took_too_long();
    case SaveFileFailure::writeFailed:
        break;
    }
    return texts.error_saving_file_to_device();
}

QCoro::Task<SaveFileResult> SaveFileUtil::saveBytes(QByteArray bytes, QString extension,
                                                    QString name) {
    auto run = save(extension, name, BytesSource{bytes});
    co_return co_await run;
}
