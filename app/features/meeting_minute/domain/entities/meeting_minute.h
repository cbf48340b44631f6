#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// A minute's creator, and the base of its members.
struct MeetingMinuteUser {
    QString id;
    QString name;
    // The picture's address as the server sent it.
    std::optional<QString> profile;

    bool operator==(const MeetingMinuteUser&) const = default;
};

struct MeetingMinuteMember : MeetingMinuteUser {
    // May be only the beginning of the note (isTruncated); the whole text is fetched per
    // member.
    QString keyNote;
    bool isTruncated = false;
    std::optional<MeetingNoteStatus> status;

    bool hasKeyNote() const { return !keyNote.trimmed().isEmpty(); }

    bool operator==(const MeetingMinuteMember&) const = default;
};

// One meeting as the server records it.
struct MeetingMinute {
    QString id;
    QString title;
    QString location;
    // unknownMeetingAt (the epoch in UTC) when the server gave no usable time.
    QDateTime meetingAt;
    std::chrono::seconds recordingDuration{0};
    QString transcript;
    // Markdown.
    QString aiSummary;
    bool hasTranscript = false;
    bool hasSummary = false;
    bool hasRecording = false;
    QList<MeetingMinuteMember> members;
    std::optional<MeetingMinuteUser> creator;
    // The recording segments in playback order.
    QStringList recordingUrls;
    // Last change on the server; meetingAt when the server gave no usable time.
    QDateTime updatedAt;
    // The object the minute was read from, kept whole for the cache (empty for a minute
    // that was not read from the server). Lists copy minutes by value, so the reader's
    // fields live here rather than in a subclass that a copy would cut off.
    QJsonObject json;

    QList<MeetingMinuteChipType> availableChips() const;
    QList<MeetingMinuteMember> membersWithKeyNote() const;

    bool operator==(const MeetingMinute&) const = default;
};
