#include "shared/data_directories.h"

#include "core/logging/dev_log.h"
#include "utils/files/private_folder.h"

#include "framework/sqlite/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString appDataDirectory() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!path.isEmpty()) {
        PrivateFiles::makeFolder(path);
    }
    return path;
}

void closeAppFoldersToOthers() {
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            PrivateFiles::tightenTree(path);
        }
    }
    if (const QString temporary = appTemporaryDirectory(); !temporary.isEmpty()) {
        PrivateFiles::tightenTree(temporary);
    }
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
    const QString path = QDir(QDir::tempPath()).filePath(name);
    if (const auto refused = PrivateFolder::ensure(path)) {
        devLog(QStringLiteral("private temporary folder refused: ") + *refused,
               QStringLiteral("DataDirectories"));
        return {};
    }
    return path;
}
