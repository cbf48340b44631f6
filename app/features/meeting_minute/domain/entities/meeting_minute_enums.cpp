/*
 * Translates a key note's status to and from its API text through one table, so both directions
 * agree.
 */
#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"

#include <array>

namespace {

struct MeetingNoteStatusText {
    MeetingNoteStatus status;
    const char* text;
};

// In declaration order: the first match wins.
constexpr std::array<MeetingNoteStatusText, 2> kMeetingNoteStatusTexts{{
    {MeetingNoteStatus::draft, "draft"},
    {MeetingNoteStatus::submitted, "submitted"},
}};

} // namespace

// A status without a row in the table gives a null string, so a new enum value needs a row here
// too.
QString meeting_note_status::apiText(MeetingNoteStatus status) {
    for (const MeetingNoteStatusText& entry : kMeetingNoteStatusTexts) {
        if (entry.status == status) {
            return QString::fromLatin1(entry.text);
        }
    }
    return {};
}

std::optional<MeetingNoteStatus> meeting_note_status::fromApi(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // No trimming or case folding: "draft" gives draft, "Draft" gives nothing.
    for (const MeetingNoteStatusText& entry : kMeetingNoteStatusTexts) {
        if (*text == QLatin1String(entry.text)) {
            return entry.status;
        }
    }
    return std::nullopt;
}
