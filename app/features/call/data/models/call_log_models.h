#pragma once

#include "features/call/domain/entities/call_detail.h"
#include "features/call/domain/entities/call_log_entry.h"

#include <QHash>
#include <QJsonObject>

// Turns server times into local wall time. The local offset is looked up once per hour of
// UTC time (a lookup asks the system's zone each time), so a long page stays cheap; the
// times carry that offset.
class CallLogLocalTimes {
public:
    QDateTime toLocal(const QDateTime& time);

private:
    QHash<qint64, int> offsetByHour_;
};

// The history row as the server sends it. A key of another JSON type than expected (a text
// "id", a numeric "start") throws JsonShapeError, which fails the whole reply; null counts
// as absent.
struct CallLogModel {
    QString id;
    QString direction;
    bool answered = false;
    std::optional<QDateTime> start;
    qint64 durationSeconds = 0;
    QString peerName;
    QString peerId;
    QString peerNumber;

    static CallLogModel fromJson(const QJsonObject& json);
    CallLogEntry toEntity() const;
    CallLogEntry toEntity(CallLogLocalTimes& clock) const;

private:
    static CallDirection mapDirection(const QString& direction, bool answered);
};

struct CallRecordingFileModel {
    QString id;
    QString status;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> endedAt;
    QString fileUrl;

    static CallRecordingFileModel fromJson(const QJsonObject& json);
    CallRecordingFile toEntity() const;

private:
    static std::chrono::milliseconds length(const std::optional<QDateTime>& start,
                                            const std::optional<QDateTime>& end);
};

struct CallDetailModel {
    CallLogModel call;
    QList<CallRecordingFileModel> recordings;

    static CallDetailModel fromJson(const QJsonObject& json);
    CallDetail toEntity() const;
};
