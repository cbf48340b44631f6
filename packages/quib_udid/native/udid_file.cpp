#include "udid_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

UdidFile::UdidFile(QString path) : path_(std::move(path)) {
}

QString UdidFile::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("quib_udid/udid"));
}

void UdidFile::read(ReadDone done) {
    QFile file(path_);
    if (!file.exists()) {
        done({});
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        done({std::nullopt, file.errorString()});
        return;
    }
    done({file.readAll(), std::nullopt});
}

void UdidFile::write(const QString& value, WriteDone done) {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        done(QStringLiteral("could not create %1").arg(folder));
        return;
    }
    // Only this user may list the folder, whatever the umask made it.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString temporary = path_ + QStringLiteral(".tmp");
    QFile::remove(temporary);
    QFile file(temporary);
    // Created with the owner-only mode, so the value is never readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        done(file.errorString());
        return;
    }
    const QByteArray bytes = value.toUtf8();
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    const QString writeError = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(temporary);
        done(writeError);
        return;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path_).constData()) != 0) {
        const QString renameError = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        done(renameError);
        return;
    }
    done(std::nullopt);
}
