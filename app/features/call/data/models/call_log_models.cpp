#include "features/call/data/models/call_log_models.h"

#include "features/company/domain/json_fields.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <string>

namespace {

[[noreturn]] void callLogShapeError(const QString& key, const char* expected) {
    throw JsonShapeError("call history key \"" + key.toStdString() + "\" is not " + expected);
}

// A whole number; a fraction is dropped.
std::optional<qint64> callLogNumber(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    if (!value.isDouble()) {
        callLogShapeError(key, "a number");
    }
    return static_cast<qint64>(std::trunc(value.toDouble()));
}

// Any scalar as text; a list or an object fails.
std::optional<QString> callLogScalarText(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (json_fields::isMissing(value)) {
        return std::nullopt;
    }
    if (value.isArray() || value.isObject()) {
        callLogShapeError(key, "a scalar");
    }
    return json_fields::textOf(value);
}

// An ISO-8601 text; one that does not parse counts as absent.
std::optional<QDateTime> callLogTime(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = json_fields::strictText(json, key);
    if (!text) {
        return std::nullopt;
    }
    return json_fields::parseIsoDateTime(*text);
}

} // namespace

CallLogModel CallLogModel::fromJson(const QJsonObject& json) {
    CallLogModel model;
    if (const std::optional<qint64> id = callLogNumber(json, QStringLiteral("id"))) {
        model.id = QString::number(*id);
    }
    model.direction = json_fields::strictText(json, QStringLiteral("direction"), QString());
    model.answered = json_fields::strictBool(json, QStringLiteral("answered")).value_or(false);
    model.start = callLogTime(json, QStringLiteral("start"));
    model.durationSeconds = callLogNumber(json, QStringLiteral("duration")).value_or(0);
    const QJsonObject peer =
        json_fields::strictObject(json, QStringLiteral("peer")).value_or(QJsonObject());
    model.peerName = json_fields::strictText(peer, QStringLiteral("name"), QString());
    model.peerId = callLogScalarText(peer, QStringLiteral("id")).value_or(QString());
    model.peerNumber = callLogScalarText(json, QStringLiteral("peer_number")).value_or(QString());
    return model;
}

CallDirection CallLogModel::mapDirection(const QString& direction, bool answered) {
    if (direction == QLatin1String("inbound")) {
        return answered ? CallDirection::incoming : CallDirection::missed;
    }
    return CallDirection::outgoing;
}

CallLogEntry CallLogModel::toEntity() const {
    CallLogEntry entry;
    entry.id = id;
    entry.name = peerName;
    entry.peerId = peerId;
    entry.peerNumber = peerNumber;
    entry.direction = mapDirection(direction, answered);
    entry.duration = std::chrono::seconds(durationSeconds);
    entry.startedAt = (start ? *start : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)).toLocalTime();
    return entry;
}

CallRecordingFileModel CallRecordingFileModel::fromJson(const QJsonObject& json) {
    CallRecordingFileModel model;
    model.id = callLogScalarText(json, QStringLiteral("id")).value_or(QString());
    model.status = json_fields::strictText(json, QStringLiteral("status"), QString());
    model.startedAt = callLogTime(json, QStringLiteral("recording_started_at"));
    model.endedAt = callLogTime(json, QStringLiteral("recording_ended_at"));
    model.fileUrl = json_fields::strictText(json, QStringLiteral("file_url"), QString());
    return model;
}

std::chrono::milliseconds CallRecordingFileModel::length(const std::optional<QDateTime>& start,
                                                         const std::optional<QDateTime>& end) {
    if (!start || !end) {
        return std::chrono::milliseconds(0);
    }
    const qint64 ms = start->msecsTo(*end);
    return std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

CallRecordingFile CallRecordingFileModel::toEntity() const {
    CallRecordingFile file;
    file.id = id;
    file.fileUrl = fileUrl;
    if (startedAt) {
        file.startedAt = startedAt->toLocalTime();
    }
    file.length = length(startedAt, endedAt);
    file.isStored = status == QLatin1String("stored");
    return file;
}

CallDetailModel CallDetailModel::fromJson(const QJsonObject& json) {
    CallDetailModel model;
    model.call = CallLogModel::fromJson(json);
    const QJsonValue recordings = json.value(QLatin1String("recordings"));
    if (recordings.isArray()) {
        for (const QJsonValue& item : recordings.toArray()) {
            if (item.isObject()) {
                model.recordings.append(CallRecordingFileModel::fromJson(item.toObject()));
            }
        }
    }
    return model;
}

CallDetail CallDetailModel::toEntity() const {
    CallDetail detail;
    detail.call = call.toEntity();
    for (const CallRecordingFileModel& recording : recordings) {
        detail.recordings.append(recording.toEntity());
    }
    return detail;
}
