#pragma once

#include "utils/files/save_file_util.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// How far one download is: the fraction stored, and whether it is paused (by the user, or
// stopped with bytes kept on disk).
struct AttachmentDownloadProgress {
    double fraction = 0.0;
    bool paused = false;

    bool operator==(const AttachmentDownloadProgress&) const = default;
};

// What became of one manual download, for one toast. At most one of `downloadError` and
// `saveFailure` is set.
struct AttachmentDownloadOutcome {
    int sequence = 0;
    std::optional<QString> downloadError;
    std::optional<SaveFileFailure> saveFailure;
    bool publishedPublicly = true;

    bool isSuccess() const { return !downloadError && !saveFailure; }
    bool operator==(const AttachmentDownloadOutcome&) const = default;
};

// What the download queue shows: every download it knows (queued, running, paused, or
// stopped with bytes kept) and the outcomes not yet presented, oldest first.
struct AttachmentDownloadQueueState {
    QHash<QString, AttachmentDownloadProgress> active;
    QList<AttachmentDownloadOutcome> pendingOutcomes;

    bool operator==(const AttachmentDownloadQueueState&) const = default;
};
