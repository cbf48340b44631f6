#pragma once

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// One run of the crash child (crash_child.cpp) in a fresh process: forked and
// executed at once, without core dumps and with its error output discarded.
struct CrashChildRun {
    pid_t pid = -1;
    int status = 0;
    qint64 startedAt = 0; // seconds since the Unix epoch
    qint64 endedAt = 0;

    static CrashChildRun start(const QStringList& arguments);

    bool exited() const;
    int exitCode() const;
    // The signal that ended the child, or 0 when it exited.
    int signal() const;
};

// A file found in a crash folder, read back whole.
struct CrashFile {
    QString fileName;
    QByteArray bytes;
    // The lines without their LF; the file's final LF adds no empty line.
    QByteArrayList lines;
    int permissions = 0; // the mode's permission bits

    // Every entry of `folder`, by name.
    static QList<CrashFile> readFolder(const QString& folder);
};
