#include "private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace private_files {

namespace {

#ifdef Q_OS_UNIX
// Clears the group and other bits of an own folder or regular file; a link is left alone.
void closeToOthers(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || info.st_uid != ::geteuid()) {
        return;
    }
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
        return;
    }
    if ((info.st_mode & 077) != 0) {
        ::chmod(path.constData(), info.st_mode & 0700);
    }
}
#endif

} // namespace

bool makeFolder(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
#ifdef Q_OS_UNIX
    // Every missing level is made 0700, not only the last one.
    QByteArray native;
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        native += '/' + QFile::encodeName(part);
        ::mkdir(native.constData(), 0700);
    }
    closeToOthers(native);
    return QFileInfo(clean).isDir();
#else
    return QDir().mkpath(clean);
#endif
}

void prepareDatabaseFile(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW: a link planted under the name is not followed to create a file elsewhere.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    closeToOthers(native);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        closeToOthers(native + suffix);
    }
#else
    Q_UNUSED(path);
#endif
}

void tightenTree(const QString& root) {
#ifdef Q_OS_UNIX
    namespace fs = std::filesystem;
    const QByteArray native = QFile::encodeName(root);
    closeToOthers(native);
    std::error_code error;
    // Links are listed, not followed.
    fs::recursive_directory_iterator it(native.toStdString(),
                                        fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        closeToOthers(QByteArray::fromStdString(it->path().string()));
    }
#else
    Q_UNUSED(root);
#endif
}

} // namespace private_files
