#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"

#include <QString>

#include <optional>

// The signed-in user's own key note of a minute.
struct MeetingNote {
    // A rich-text delta as JSON text, or plain text; empty when there is none.
    QString keyNote;
    std::optional<MeetingNoteStatus> status;

    bool operator==(const MeetingNote&) const = default;
};
