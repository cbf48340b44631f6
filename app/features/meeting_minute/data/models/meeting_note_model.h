#pragma once

#include "features/meeting_minute/domain/entities/meeting_note.h"

#include <QJsonObject>

// The JSON form of the user's own key note.
struct MeetingNoteModel {
    // Reads the body's "data" object when there is one, else the body: "key_note" (empty when
    // missing or null) and "status" (an unknown text gives none). A value of the wrong kind
    // throws JsonShapeError.
    static MeetingNote fromJson(const QJsonObject& json);
};
