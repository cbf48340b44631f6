#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The latest failure of a queue; `seq` counts the queue's failures from 1, so every
// failure is a new value even when its text repeats.
struct UploadFailureSignal {
    QString code;
    int seq = 0;

    bool operator==(const UploadFailureSignal&) const = default;
};

// A composer's pending attachments. Files keep their local id for their whole life in
// the list; the server's upload id of a completed file is in `uploadedIds`.
struct AttachmentUploadState {
    QList<UploadedFile> files;
    QHash<QString, QString> uploadedIds; // local id -> server upload id
    std::optional<UploadFailureSignal> lastFailure;
    QSet<QString> lockedFileIds;

    bool operator==(const AttachmentUploadState&) const = default;

    bool hasImage() const;
    bool hasFile() const;
    QList<UploadedFile> imageFiles() const;
    QList<UploadedFile> completedFiles() const;
    QList<UploadedFile> failedFiles() const;
    // Pending or uploading.
    QList<UploadedFile> pendingFiles() const;
    // Upload ids of the completed files in the order they were added.
    QStringList completedUploadIds() const;
    // The same, only for files marked spotlight.
    QStringList spotlightUploadIds() const;
    bool isLocked(const QString& localId) const { return lockedFileIds.contains(localId); }
    // max(0, limit - number of files), whatever their status.
    int remainingSlotsFor(int limit) const;
};
