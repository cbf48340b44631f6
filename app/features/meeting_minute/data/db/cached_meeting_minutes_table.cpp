/*
 * Renders cached-minute rows as JSON and as readable text, and finds the first column that a row
 * to be written still lacks. Both toString methods build a list of "name: value" entries and share
 * one helper that wraps it, with times formatted alike. The DAO relies on missingColumn before
 * each upsert.
 */
#include "features/meeting_minute/data/db/cached_meeting_minutes_table.h"

#include <QStringList>

namespace {

// Milliseconds are kept, so two times within the same second stay distinguishable; an invalid time
// gives an empty string.
QString cachedMinuteTimeText(const QDateTime& time) {
    return time.toString(Qt::ISODateWithMs);
}

// The branch is picked at compile time, so each type needs to be valid only in its own branch. The
// last one takes numbers, here the rowid.
template <class T> QString cachedMinuteOptionalText(const std::optional<T>& value) {
    if (!value) {
        // Keeps an unset value apart from a present but empty string, which prints as nothing
        // after the colon.
        return QStringLiteral("absent");
    }
    if constexpr (std::is_same_v<T, QDateTime>) {
        return cachedMinuteTimeText(*value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

// For type "T" and fields "a: 1" and "b: 2" this gives "T(a: 1, b: 2)".
QString cachedMinuteFieldsText(const char* type, const QStringList& fields) {
    return QLatin1String(type) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

QJsonObject CachedMeetingMinuteRow::toJson() const {
    // Epoch milliseconds name the instant only; the time zone or offset of the QDateTime is not
    // carried over.
    return QJsonObject{
        {QStringLiteral("minuteId"), minuteId},
        {QStringLiteral("companyId"), companyId},
        {QStringLiteral("meetingAt"), meetingAt.toMSecsSinceEpoch()},
        {QStringLiteral("updatedAt"), updatedAt.toMSecsSinceEpoch()},
        {QStringLiteral("rawJson"), rawJson},
        {QStringLiteral("cachedAt"), cachedAt.toMSecsSinceEpoch()},
    };
}

QString CachedMeetingMinuteRow::toString() const {
    return cachedMinuteFieldsText("CachedMeetingMinuteRow",
                                  {QStringLiteral("minuteId: ") + minuteId,
                                   QStringLiteral("companyId: ") + companyId,
                                   QStringLiteral("meetingAt: ") + cachedMinuteTimeText(meetingAt),
                                   QStringLiteral("updatedAt: ") + cachedMinuteTimeText(updatedAt),
                                   QStringLiteral("rawJson: ") + rawJson,
                                   QStringLiteral("cachedAt: ") + cachedMinuteTimeText(cachedAt)});
}

std::optional<QString> CachedMeetingMinutesCompanion::missingColumn() const {
    // The array's order decides which gap is reported: with companyId and rawJson both absent, the
    // answer is "companyId". The rowid is not listed, because SQLite assigns it on insert.
    const std::pair<bool, const char*> columns[] = {
        {minuteId.has_value(), "minuteId"},   {companyId.has_value(), "companyId"},
        {meetingAt.has_value(), "meetingAt"}, {updatedAt.has_value(), "updatedAt"},
        {rawJson.has_value(), "rawJson"},     {cachedAt.has_value(), "cachedAt"},
    };
    for (const auto& [present, name] : columns) {
        if (!present) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

QString CachedMeetingMinutesCompanion::toString() const {
    return cachedMinuteFieldsText(
        "CachedMeetingMinutesCompanion",
        {QStringLiteral("minuteId: ") + cachedMinuteOptionalText(minuteId),
         QStringLiteral("companyId: ") + cachedMinuteOptionalText(companyId),
         QStringLiteral("meetingAt: ") + cachedMinuteOptionalText(meetingAt),
         QStringLiteral("updatedAt: ") + cachedMinuteOptionalText(updatedAt),
         QStringLiteral("rawJson: ") + cachedMinuteOptionalText(rawJson),
         QStringLiteral("cachedAt: ") + cachedMinuteOptionalText(cachedAt),
         QStringLiteral("rowid: ") + cachedMinuteOptionalText(rowid)});
}
