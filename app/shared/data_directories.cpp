#include "shared/data_directories.h"

#include <QDir>
#include <QStandardPaths>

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
