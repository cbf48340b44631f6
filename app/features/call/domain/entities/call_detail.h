#pragma once

#include "features/call/domain/entities/call_log_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// One recording of a call.
struct CallRecordingFile {
    QString id;
    QString fileUrl;
    // Local time.
    std::optional<QDateTime> startedAt;
    std::chrono::milliseconds length{0};
    // "stored" on the server.
    bool isStored = false;

    // Stored, with an id and an http(s) address: a server path is never opened as a local
    // file, so nothing else gets a play button.
    bool isPlayable() const;
    bool operator==(const CallRecordingFile&) const = default;
};

struct CallDetail {
    CallLogEntry call;
    QList<CallRecordingFile> recordings;

    bool operator==(const CallDetail&) const = default;
};
