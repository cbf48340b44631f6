#pragma once

#include "udid_store.h"

// The identifier in a file readable by its owner only (0600), for machines
// where no secret service runs. The identifier is not a secret, so a plain
// file is acceptable; the restrictive mode keeps other users from reading it.
class UdidFile : public UdidStore {
public:
    explicit UdidFile(QString path);

    // "quib_udid/udid" in the application data folder.
    static QString defaultPath();

    const QString& path() const { return path_; }

    void read(ReadDone done) override;
    // Replaces the file in one rename, so a reader never sees half a value.
    void write(const QString& value, WriteDone done) override;

private:
    QString path_;
};
