#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// What the plug-ins report about the machine and its operating system, read
// from the files Linux keeps it in: /etc/os-release, the kernel's sysctl files
// under /proc/sys, DMI under /sys/class/dmi/id and the machine id. Every read
// is made anew, below `root`, so a test can lay out a machine of its own.
class SystemInfo {
public:
    struct OsVersion {
        std::int64_t major = 0;
        std::int64_t minor = 0;
        std::int64_t patch = 0;
        friend bool operator==(const OsVersion&, const OsVersion&) = default;
    };

    explicit SystemInfo(QString root = QStringLiteral("/"));

    // "Linux " and the distribution's own description (PRETTY_NAME of
    // os-release), or the kernel release when the distribution gives none.
    QString platformVersion() const;
    // The distribution's version numbers (VERSION_ID of os-release); zeros when absent.
    OsVersion osVersion() const;
    QString hostName() const;
    // The DMI product name; empty when the firmware reports none.
    QString model() const;
    // The kernel's release ("6.1.0-18-amd64") and build description ("#1 SMP …").
    QString kernelRelease() const;
    QString kernelVersion() const;
    // The machine field of uname ("x86_64"), always of the running kernel.
    static QString architecture();
    // The machine id (/etc/machine-id, else the D-Bus copy); empty when neither holds one.
    QString machineId() const;

    // os-release(5): KEY=value lines, values optionally quoted with shell escapes.
    static QHash<QString, QString> parseOsRelease(const QByteArray& text);
    // "22.04" → 22, 4, 0: up to three dot-separated numbers, each read from its
    // leading digits; what is missing or not a number counts as 0.
    static OsVersion parseVersionNumbers(const QString& text);

private:
    // The file's text up to its first NUL, trimmed; empty when it cannot be read.
    QString readValue(const QString& relativePath) const;
    QHash<QString, QString> osRelease() const;

    QString root_;
};
