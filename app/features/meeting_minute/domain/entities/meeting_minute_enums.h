#pragma once

#include <QString>

#include <optional>

// The state of a member's key note. The API texts are shared with the key-note editor,
// which sends them back.
enum class MeetingNoteStatus { draft, submitted };

namespace meeting_note_status {
QString apiText(MeetingNoteStatus status);
// Exact, case-sensitive; nothing for a null or unknown text.
std::optional<MeetingNoteStatus> fromApi(const std::optional<QString>& text);
} // namespace meeting_note_status

// The kinds of content a minute can have, shown as chips on list cards.
enum class MeetingMinuteChipType { transcript, summary, recording };
