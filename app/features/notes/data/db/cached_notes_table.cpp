/*
 * Turns the two row types into text and JSON and finds the first column a row to write still
 * lacks. Both toString() methods collect "name: value" pieces and pass them to one shared helper,
 * so their output has the same shape. Times come out as numbers in the JSON and as ISO text in the
 * strings.
 */
#include "features/notes/data/db/cached_notes_table.h"

#include <QStringList>

#include <type_traits>
#include <utility>

namespace {

QString cachedNoteTimeText(const QDateTime& time) {
    return time.toString(Qt::ISODateWithMs);
}

template <class T> QString cachedNoteOptionalText(const std::optional<T>& value) {
    if (!value) {
        return QStringLiteral("absent");
    }
    // The type is chosen at compile time because QString::number does not accept a QString or a
    // QDateTime, so a plain if would not build. The last branch serves the numeric rowid.
    if constexpr (std::is_same_v<T, QDateTime>) {
        return cachedNoteTimeText(*value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

// Values are joined unescaped, and raw JSON can hold commas of its own, so the result cannot be
// split back into fields.
QString cachedNoteFieldsText(const char* type, const QStringList& fields) {
    return QLatin1String(type) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

// rawJson goes in as one string, not as a nested object, so a reader has to parse it a second
// time.
QJsonObject CachedNoteRow::toJson() const {
    return QJsonObject{
        {QStringLiteral("noteId"), noteId},
        {QStringLiteral("companyId"), companyId},
        {QStringLiteral("createdAt"), createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("updatedAt"), updatedAt.toMSecsSinceEpoch()},
        {QStringLiteral("rawJson"), rawJson},
        {QStringLiteral("cachedAt"), cachedAt.toMSecsSinceEpoch()},
    };
}

QString CachedNoteRow::toString() const {
    return cachedNoteFieldsText("CachedNoteRow",
                                {QStringLiteral("noteId: ") + noteId,
                                 QStringLiteral("companyId: ") + companyId,
                                 QStringLiteral("createdAt: ") + cachedNoteTimeText(createdAt),
                                 QStringLiteral("updatedAt: ") + cachedNoteTimeText(updatedAt),
                                 QStringLiteral("rawJson: ") + rawJson,
                                 QStringLiteral("cachedAt: ") + cachedNoteTimeText(cachedAt)});
}

// Presence alone counts: an empty string or an invalid date passes. With just noteId and rawJson
// set, the loop passes noteId and returns "companyId". rowid is not in the list, so a row without
// it still counts as complete.
std::optional<QString> CachedNotesCompanion::missingColumn() const {
    const std::pair<bool, const char*> columns[] = {
        {noteId.has_value(), "noteId"},       {companyId.has_value(), "companyId"},
        {createdAt.has_value(), "createdAt"}, {updatedAt.has_value(), "updatedAt"},
        {rawJson.has_value(), "rawJson"},     {cachedAt.has_value(), "cachedAt"},
    };
    for (const auto& [present, name] : columns) {
        if (!present) {
            return QString::fromLatin1(name);
        }
    }
    return std::nullopt;
}

QString CachedNotesCompanion::toString() const {
    return cachedNoteFieldsText("CachedNotesCompanion",
                                {QStringLiteral("noteId: ") + cachedNoteOptionalText(noteId),
                                 QStringLiteral("companyId: ") + cachedNoteOptionalText(companyId),
                                 QStringLiteral("createdAt: ") + cachedNoteOptionalText(createdAt),
                                 QStringLiteral("updatedAt: ") + cachedNoteOptionalText(updatedAt),
                                 QStringLiteral("rawJson: ") + cachedNoteOptionalText(rawJson),
                                 QStringLiteral("cachedAt: ") + cachedNoteOptionalText(cachedAt),
                                 QStringLiteral("rowid: ") + cachedNoteOptionalText(rowid)});
}
