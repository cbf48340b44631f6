/*
 * Finds the folders this application keeps its files in, creates the data and temporary ones, and
 * narrows access to them. The two closing functions share appFolders() and tightenAll(), and
 * differ in the thread that does the walk. The temporary folder is handed out only after
 * PrivateFolder::ensure() has accepted it.
 */
#include "shared/data_directories.h"

#include "core/logging/dev_log.h"
#include "utils/files/private_folder.h"

#include "framework/sqlite/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString appDataDirectory() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!path.isEmpty()) {
        private_files::makeFolder(path);
    }
    return path;
}

namespace {

QStringList appFolders() {
    QStringList folders;
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // A location that does not exist yet is left out, not created.
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            folders.append(path);
        }
    }
    // Asking for this folder also creates it, so even collecting the list can touch the disk.
    if (const QString temporary = appTemporaryDirectory(); !temporary.isEmpty()) {
        folders.append(temporary);
    }
    return folders;
}

void tightenAll(const QStringList& folders) {
    for (const QString& folder : folders) {
        private_files::tightenTree(folder);
    }
}

} // namespace

void closeAppFoldersToOthers() {
    tightenAll(appFolders());
}

void closeAppFoldersToOthersInBackground() {
    // A large file cache takes a while to walk; the first window does not wait for it. What
    // the program writes from now on is created private anyway.
    QThreadPool::globalInstance()->start([folders = appFolders()] { tightenAll(folders); });
}

QString legacyAppDataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString appTemporaryDirectory() {
    QString name = QCoreApplication::applicationName().toLower();
    if (name.isEmpty()) {
        name = QStringLiteral("velmora");
    }
#ifdef Q_OS_UNIX
    // Per user: the system's temporary folder is shared by every local account.
    name += QLatin1Char('-') + QString::number(::geteuid());
#endif
    // An application named Demo run by effective user 1000 on Unix gets demo-1000 here.
    const QString path = QDir(QDir::tempPath()).filePath(name);
    // A returned value is the reason for refusal; callers then get an empty path, which they must
    // check before building file names on it.
    if (const auto refused = PrivateFolder::ensure(path)) {
        devLog(QStringLiteral("private temporary folder refused: ") + *refused,
               QStringLiteral("DataDirectories"));
        return {};
    }
    return path;
}
