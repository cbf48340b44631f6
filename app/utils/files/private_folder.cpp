/*
 * Creates and checks folders meant for the current user alone, and tests single files for the same
 * ownership. The folder check returns no value on success and a readable reason on refusal. On
 * Unix it creates first and inspects afterwards, so a new folder and an existing one pass the same
 * tests.
 */
#include "utils/files/private_folder.h"

#include "framework/sqlite/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::optional<QString> PrivateFolder::ensure(const QString& path) {
    // The path is made absolute and loses any trailing slash. With a slash at the end, lstat would
    // follow a link instead of describing it.
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!private_files::makeFolder(QFileInfo(folder).absolutePath())) {
        return QStringLiteral("cannot create the parent of ") + folder;
    }
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(folder);
    // An existing entry is no error yet: the checks below decide whether it is acceptable.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("cannot create %1: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    // lstat: a link planted in place of the folder is refused, not followed.
    if (::lstat(native.constData(), &info) != 0) {
        return QStringLiteral("cannot inspect %1: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(info.st_mode)) {
        return folder + QStringLiteral(" is a symbolic link");
    }
    if (!S_ISDIR(info.st_mode)) {
        return folder + QStringLiteral(" is not a folder");
    }
    if (info.st_uid != ::geteuid()) {
        return folder + QStringLiteral(" belongs to another user");
    }
    // The mask picks the group and other bits: 0755 & 077 is 055, so the folder is closed, while
    // 0700 gives 0 and is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        return QStringLiteral("cannot close %1 to other users: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return std::nullopt;
#else
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("cannot create ") + folder;
    }
    if (QFileInfo(folder).isSymLink()) {
        return folder + QStringLiteral(" is a symbolic link");
    }
    return std::nullopt;
#endif
}

bool PrivateFolder::isOwnFile(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    // lstat describes a link itself, so a link fails the regular-file test even when its target
    // would pass. A missing path gives false.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
#else
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
#endif
}
