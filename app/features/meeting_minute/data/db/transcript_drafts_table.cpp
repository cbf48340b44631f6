/*
 * Turns stored drafts and partly filled rows into JSON and readable text, and finds the column an
 * insert still lacks. Both toString methods build "label: value" entries and leave the joining to
 * draftFieldsText. Row times go through draftRowTimeText; optional values go through
 * draftCompanionText, which uses that same time format when a time is present. Nothing here
 * changes the object or touches a database.
 */
#include "features/meeting_minute/data/db/transcript_drafts_table.h"

#include <QStringList>

#include <type_traits>
#include <utility>

namespace {

// Qt::ISODate leaves out milliseconds, and an invalid time gives an empty text.
QString draftRowTimeText(const QDateTime& time) {
    return time.toString(Qt::ISODate);
}

template <class T> QString draftCompanionText(const std::optional<T>& value) {
    // An empty text or a zero is still a present value; only an unset optional becomes "absent".
    if (!value) {
        return QStringLiteral("absent");
    }
    // if constexpr drops the branches that do not fit T, which is needed because QString::number
    // would not compile for a QString or a QDateTime.
    if constexpr (std::is_same_v<T, QDateTime>) {
        return draftRowTimeText(*value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

QString draftFieldsText(const char* type, const QStringList& fields) {
    return QLatin1String(type) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

QJsonObject TranscriptDraftRow::toJson() const {
    // Unlike the text form, JSON carries times as numbers: a time 10 seconds after the epoch is
    // written as 10000.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("eventId"), eventId},
        {QStringLiteral("meetingMinuteId"), meetingMinuteId},
        {QStringLiteral("transcript"), transcript},
        {QStringLiteral("recordingSeconds"), recordingSeconds},
        {QStringLiteral("audioPath"), audioPath},
        {QStringLiteral("createdAt"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("updatedAt"), updatedAt.toMSecsSinceEpoch()},
    };
}

QString TranscriptDraftRow::toString() const {
    return draftFieldsText(
        "TranscriptDraftRow",
        {QStringLiteral("id: ") + id, QStringLiteral("eventId: ") + eventId,
         QStringLiteral("meetingMinuteId: ") + meetingMinuteId,
         QStringLiteral("transcript: ") + transcript,
         QStringLiteral("recordingSeconds: ") + QString::number(recordingSeconds),
         QStringLiteral("audioPath: ") + audioPath,
         QStringLiteral("createdAt: ") + draftRowTimeText(createdAt),
         QStringLiteral("updatedAt: ") + draftRowTimeText(updatedAt)});
}

std::optional<QString> TranscriptDraftsCompanion::missingColumn() const {
    // The order here decides which gap is reported: with both eventId and audioPath unset, the
    // answer is "eventId". rowid is left out because an insert does not need it.
    const std::pair<bool, const char*> columns[] = {
        {id.has_value(), "id"},
        {eventId.has_value(), "eventId"},
        {meetingMinuteId.has_value(), "meetingMinuteId"},
        {transcript.has_value(), "transcript"},
        {recordingSeconds.has_value(), "recordingSeconds"},
        {audioPath.has_value(), "audioPath"},
        {createdAt.has_value(), "createdAt"},
        {updatedAt.has_value(), "updatedAt"},
    };
    for (const auto& [present, name] : columns) {
        if (!present) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

QString TranscriptDraftsCompanion::toString() const {
    return draftFieldsText(
        "TranscriptDraftsCompanion",
        {QStringLiteral("id: ") + draftCompanionText(id),
         QStringLiteral("eventId: ") + draftCompanionText(eventId),
         QStringLiteral("meetingMinuteId: ") + draftCompanionText(meetingMinuteId),
         QStringLiteral("transcript: ") + draftCompanionText(transcript),
         QStringLiteral("recordingSeconds: ") + draftCompanionText(recordingSeconds),
         QStringLiteral("audioPath: ") + draftCompanionText(audioPath),
         QStringLiteral("createdAt: ") + draftCompanionText(createdAt),
         QStringLiteral("updatedAt: ") + draftCompanionText(updatedAt),
         QStringLiteral("rowid: ") + draftCompanionText(rowid)});
}
