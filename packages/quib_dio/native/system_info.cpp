#include "system_info.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/utsname.h>

#include <cstring>

SystemInfo::SystemInfo(QString root) : root_(std::move(root)) {
}

QString SystemInfo::platformVersion() const {
    QString description = osRelease().value(QStringLiteral("PRETTY_NAME"));
    if (description.isEmpty()) {
        description = kernelRelease();
    }
    return QStringLiteral("Linux ") + description;
}

SystemInfo::OsVersion SystemInfo::osVersion() const {
    return parseVersionNumbers(osRelease().value(QStringLiteral("VERSION_ID")));
}

QString SystemInfo::hostName() const {
    return readValue(QStringLiteral("proc/sys/kernel/hostname"));
}

QString SystemInfo::model() const {
    return readValue(QStringLiteral("sys/class/dmi/id/product_name"));
}

QString SystemInfo::kernelRelease() const {
    return readValue(QStringLiteral("proc/sys/kernel/osrelease"));
}

QString SystemInfo::kernelVersion() const {
    return readValue(QStringLiteral("proc/sys/kernel/version"));
}

QString SystemInfo::architecture() {
    struct utsname names;
    std::memset(&names, 0, sizeof names);
    uname(&names);
    return QString::fromUtf8(names.machine);
}

QString SystemInfo::machineId() const {
    for (const QString& path :
         {QStringLiteral("etc/machine-id"), QStringLiteral("var/lib/dbus/machine-id")}) {
        const QString id = readValue(path);
        // systemd writes "uninitialized" while the id is not yet committed.
        if (!id.isEmpty() && id != QLatin1String("uninitialized")) {
            return id;
        }
    }
    return {};
}

QHash<QString, QString> SystemInfo::parseOsRelease(const QByteArray& text) {
    QHash<QString, QString> fields;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            const bool doubleQuoted = value.front() == QLatin1Char('"');
            value = value.mid(1, value.size() - 2);
            if (doubleQuoted) {
                QString unescaped;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
                        ++i;
                    }
                    unescaped.append(value[i]);
                }
                value = unescaped;
            }
        }
        fields.insert(key, value);
    }
    return fields;
}

SystemInfo::OsVersion SystemInfo::parseVersionNumbers(const QString& text) {
    std::int64_t numbers[3] = {0, 0, 0};
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
        qsizetype digits = 0;
        // At most 18 digits, so the number always fits.
        while (digits < parts[i].size() && digits < 18 && parts[i][digits] >= QLatin1Char('0') &&
               parts[i][digits] <= QLatin1Char('9')) {
            ++digits;
        }
        if (digits == 0) {
            break;
        }
        numbers[i] = parts[i].left(digits).toLongLong();
    }
    return {numbers[0], numbers[1], numbers[2]};
}

QString SystemInfo::readValue(const QString& relativePath) const {
    QFile file(QDir(root_).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray bytes = file.readAll();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    return QString::fromUtf8(bytes).trimmed();
}

QHash<QString, QString> SystemInfo::osRelease() const {
    // os-release(5): /etc first, the vendor copy under /usr/lib otherwise.
    for (const QString& path :
         {QStringLiteral("etc/os-release"), QStringLiteral("usr/lib/os-release")}) {
        QFile file(QDir(root_).filePath(path));
        if (file.open(QIODevice::ReadOnly)) {
            return parseOsRelease(file.readAll());
        }
    }
    return {};
}
