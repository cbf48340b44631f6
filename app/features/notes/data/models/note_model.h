#pragma once

#include "features/notes/domain/entities/note.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// Reads a note from a server reply or from its cached JSON. A value of the wrong type
// throws JsonShapeError; callers decide what that means (a failed reply, a skipped row).
class NoteModel {
public:
    // The note object itself, or the one under "data". Dates that do not parse count as
    // absent; "pined_at" is the wire's spelling.
    static Note fromJson(const QJsonObject& json);
    // The creation time of a note the server sent without one: the epoch, as local time.
    static QDateTime unknownCreatedAt();
    // The note with another body and lock flag; the copy carries no source object, so it
    // never reaches the cache.
    static Note copyWith(const Note& note, const QString& context, bool isLocked);
    // The lenient date reading of note replies: any present value as text, parsed as
    // ISO-8601; nothing when it does not parse.
    static std::optional<QDateTime> readTime(const QJsonValue& value);
};
