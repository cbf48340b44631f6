#include "shared/data_directories.h"

#include "core/logging/dev_log.h"
#include "utils/files/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString appDataDirectory() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!path.isEmpty()) {
        QDir().mkpath(path);
    }
    return path;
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
