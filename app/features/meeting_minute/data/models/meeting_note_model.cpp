/*
 * Reads a key note's text and status from one and the same object, wrapped or not.
 */
#include "features/meeting_minute/data/models/meeting_note_model.h"

#include "core/types/json_fields.h"

MeetingNote MeetingNoteModel::fromJson(const QJsonObject& json) {
    const QJsonValue data = json.value(QStringLiteral("data"));
    // A "data" of null or an array counts as no wrapper, so the body's own keys are read.
    const QJsonObject note = data.isObject() ? data.toObject() : json;
    MeetingNote result;
    result.keyNote = json_fields::strictText(note, QStringLiteral("key_note"), QString());
    result.status =
        meeting_note_status::fromApi(json_fields::strictText(note, QStringLiteral("status")));
    return result;
}
