/*
 * Builds a Note from a JSON object, opening a "data" wrapper first if there is one. Text and flags
 * that are absent get defaults, and dates go through one lenient reader. The opened object is kept
 * on the note as its source, and copying a note with a changed body drops it again.
 */
#include "features/notes/data/models/note_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

QJsonObject noteUnwrapped(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : json;
}

} // namespace

// A fixed instant, so a note without a date gets the same time on each read; the clock would give
// a new one every time.
QDateTime NoteModel::unknownCreatedAt() {
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}

std::optional<QDateTime> NoteModel::readTime(const QJsonValue& value) {
    const std::optional<QString> text = json_fields::looseText(value);
    return text ? json_fields::parseIsoDateTime(*text) : std::nullopt;
}

Note NoteModel::fromJson(const QJsonObject& given) {
    const QJsonObject json = noteUnwrapped(given);
    Note note;
    if (const std::optional<QJsonArray> tags =
            json_fields::strictArray(json, QStringLiteral("tags"))) {
        note.tags.reserve(tags->size());
        for (const QJsonValue& tag : *tags) {
            if (!tag.isObject()) {
                json_fields::wrongType(QStringLiteral("tags"), "a list of objects");
            }
            note.tags.append(Tag::fromJson(tag.toObject()));
        }
    }
    // Must run before updatedAt is read, which falls back to this value. With neither date
    // present, both become the epoch.
    note.createdAt =
        readTime(json.value(QStringLiteral("created_at"))).value_or(unknownCreatedAt());
    note.updatedAt = readTime(json.value(QStringLiteral("updated_at"))).value_or(note.createdAt);
    note.id = json_fields::looseText(json, QStringLiteral("id")).value_or(QString());
    note.title = json_fields::strictText(json, QStringLiteral("title"), QString());
    note.context = json_fields::strictText(json, QStringLiteral("context"), QString());
    note.isPinned = json_fields::strictBool(json, QStringLiteral("is_pinned")).value_or(false);
    note.isLocked = json_fields::strictBool(json, QStringLiteral("is_locked")).value_or(false);
    note.pinnedAt = readTime(json.value(QStringLiteral("pined_at")));
    // The opened object is stored, not the wrapper, so reading it again gives the same fields.
    note.sourceJson = json;
    return note;
}

Note NoteModel::copyWith(const Note& note, const QString& context, bool isLocked) {
    Note copy = note;
    copy.context = context;
    copy.isLocked = isLocked;
    // The source still holds the old body and lock flag and would contradict the copy.
    copy.sourceJson.reset();
    return copy;
}
