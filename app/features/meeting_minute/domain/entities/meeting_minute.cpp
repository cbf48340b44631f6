/*
 * Derives list-card data from a minute's own fields, without changing the minute.
 */
#include "features/meeting_minute/domain/entities/meeting_minute.h"

// The flags alone decide, not the texts. The order is fixed, so a minute with a summary and a
// recording gives summary, recording.
QList<MeetingMinuteChipType> MeetingMinute::availableChips() const {
    QList<MeetingMinuteChipType> chips;
    if (hasTranscript) {
        chips.append(MeetingMinuteChipType::transcript);
    }
    if (hasSummary) {
        chips.append(MeetingMinuteChipType::summary);
    }
    if (hasRecording) {
        chips.append(MeetingMinuteChipType::recording);
    }
    return chips;
}

QList<MeetingMinuteMember> MeetingMinute::membersWithKeyNote() const {
    QList<MeetingMinuteMember> withNote;
    for (const MeetingMinuteMember& member : members) {
        // A note of blanks only counts as no note.
        if (member.hasKeyNote()) {
            withNote.append(member);
        }
    }
    return withNote;
}
