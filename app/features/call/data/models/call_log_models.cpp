/*
 * Reads history rows, call details and recording files from JSON in two steps: fromJson checks the
 * kinds and keeps the server's values, then toEntity maps them for the app. Times are first tried
 * against the server's usual UTC form and otherwise go to the general parser. toEntity converts
 * them through CallLogLocalTimes, whose cache lasts as long as that object, so a caller with many
 * rows should pass one clock to all of them. A detail reads its call from the same JSON object
 * that holds its recordings.
 */
#include "features/call/data/models/call_log_models.h"

#include "core/types/json_fields.h"
#include "utils/format/ascii_digits.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <string>

namespace {

[[noreturn]] void callLogShapeError(const QString& key, const char* expected) {
    throw JsonShapeError("call history key \"" + key.toStdString() + "\" is not " + expected);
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

// The form the server writes ("2026-12-01T09:30:00Z", with an optional fraction), read
// without the general parser: history pages hold many rows.
std::optional<QDateTime> callLogUtcTime(QStringView text) {
    // The length test comes first because the fixed positions are read without further checks. The
    // plain form has 20 characters with the Z at index 19; callLogTime hands a rejected text to
    // the general parser.
    if (text.size() < 20 || text.back() != u'Z' || text[4] != u'-' || text[7] != u'-' ||
        text[10] != u'T' || text[13] != u':' || text[16] != u':') {
        return std::nullopt;
    }
    int msec = 0;
    if (text.size() > 20) {
        if (text[19] != u'.' && text[19] != u',') {
            return std::nullopt;
        }
        // Drops the first 20 characters, separator included, and the final Z:
        // "2026-12-01T09:30:00.5Z" is 22 long, which leaves one character, "5".
        const QStringView fraction = text.mid(20, text.size() - 21);
        if (fraction.isEmpty() || asciiDigitsAt(fraction, 0, fraction.size()) < 0) {
            return std::nullopt;
        }
        // Pads or cuts the fraction to three digits: "5" runs 5, 50, 500, and "123456" stops at
        // 123 without rounding.
        for (qsizetype i = 0; i < 3; ++i) {
            msec = msec * 10 + (i < fraction.size() ? fraction[i].unicode() - u'0' : 0);
        }
    }
    const QDate date(asciiDigitsAt(text, 0, 4), asciiDigitsAt(text, 5, 2),
                     asciiDigitsAt(text, 8, 2));
    const QTime time(asciiDigitsAt(text, 11, 2), asciiDigitsAt(text, 14, 2),
                     asciiDigitsAt(text, 17, 2), msec);
    // Values such as month 13 or hour 24 are invalid to Qt and end the fast path.
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC);
}

// An ISO-8601 text; one that does not parse counts as absent.
std::optional<QDateTime> callLogTime(const QJsonObject& json, const QString& key) {
    const std::optional<QString> text = json_fields::strictText(json, key);
    if (!text) {
        return std::nullopt;
    }
    if (std::optional<QDateTime> utc = callLogUtcTime(*text)) {
        return utc;
    }
    return json_fields::parseIsoDateTime(*text);
}

} // namespace

QDateTime CallLogLocalTimes::toLocal(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounds down before 1970 too, where plain division would round toward zero: -1 ms gives 0 /
    // 3'600'000 - 1 = -1, so it does not share hour 0 with the times after the epoch.
    const qint64 hour = ms >= 0 ? ms / 3'600'000 : (ms + 1) / 3'600'000 - 1;
    auto found = offsetByHour_.constFind(hour);
    if (found == offsetByHour_.constEnd()) {
        found = offsetByHour_.insert(hour, time.toLocalTime().offsetFromUtc());
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, *found);
}

CallLogModel CallLogModel::fromJson(const QJsonObject& json) {
    CallLogModel model;
    if (const std::optional<qint64> id =
            json_fields::strictTruncatedInt(json, QStringLiteral("id"))) {
        model.id = QString::number(*id);
    }
    model.direction = json_fields::strictText(json, QStringLiteral("direction"), QString());
    model.answered = json_fields::strictBool(json, QStringLiteral("answered")).value_or(false);
    model.start = callLogTime(json, QStringLiteral("start"));
    model.durationSeconds =
        json_fields::strictTruncatedInt(json, QStringLiteral("duration")).value_or(0);
    const QJsonObject peer =
        json_fields::strictObject(json, QStringLiteral("peer")).value_or(QJsonObject());
    model.peerName = json_fields::strictText(peer, QStringLiteral("name"), QString());
    model.peerId = callLogScalarText(peer, QStringLiteral("id")).value_or(QString());
    // The number stands beside "peer" in the row, not inside it, so it survives a row without a
    // peer.
    model.peerNumber = callLogScalarText(json, QStringLiteral("peer_number")).value_or(QString());
    return model;
}

CallDirection CallLogModel::mapDirection(const QString& direction, bool answered) {
    // The answered flag counts only for inbound calls; an outbound call nobody took, an empty
    // direction and an unknown word all map to outgoing.
    if (direction == QLatin1String("inbound")) {
        return answered ? CallDirection::incoming : CallDirection::missed;
    }
    return CallDirection::outgoing;
}

CallLogEntry CallLogModel::toEntity() const {
    CallLogLocalTimes clock;
    return toEntity(clock);
}

CallLogEntry CallLogModel::toEntity(CallLogLocalTimes& clock) const {
    CallLogEntry entry;
    entry.id = id;
    entry.name = peerName;
    entry.peerId = peerId;
    entry.peerNumber = peerNumber;
    entry.direction = mapDirection(direction, answered);
    entry.duration = std::chrono::seconds(durationSeconds);
    // A row without a readable start gets the epoch, 1970-01-01 00:00 UTC, shown in local time.
    entry.startedAt = clock.toLocal(start ? *start : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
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
    // An end before the start counts as zero; 09:30:00 to 09:30:12.5 gives 12500 ms.
    const qint64 ms = start->msecsTo(*end);
    return std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

CallRecordingFile CallRecordingFileModel::toEntity() const {
    CallRecordingFile file;
    file.id = id;
    file.fileUrl = fileUrl;
    // Unlike a history row, a file without a start keeps the entity's default instead of the
    // epoch.
    if (startedAt) {
        CallLogLocalTimes clock;
        file.startedAt = clock.toLocal(*startedAt);
    }
    file.length = length(startedAt, endedAt);
    file.isStored = status == QLatin1String("stored");
    return file;
}

CallDetailModel CallDetailModel::fromJson(const QJsonObject& json) {
    CallDetailModel model;
    model.call = CallLogModel::fromJson(json);
    const QJsonValue recordings = json.value(QLatin1String("recordings"));
    // A "recordings" value of another kind counts as none and items that are not objects are
    // skipped, but a wrong kind inside an item still throws and fails the whole detail.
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
