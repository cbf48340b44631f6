#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What copyWith changes; unset fields keep their value, and a clear flag wins over a value.
struct MeetingMinuteQueryChange {
    std::optional<QString> search;
    bool clearSearch = false;
    std::optional<QString> keywordId;
    bool clearKeywordId = false;
    std::optional<QStringList> participantUserIds;
};

// What a list of minutes is filtered by. Days are local calendar days, sent as dates only.
struct MeetingMinuteQuery {
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<QString> search;
    // One project keyword.
    std::optional<QString> keywordId;
    // Compared as an ordered list.
    QStringList participantUserIds;

    // The dates are always kept.
    MeetingMinuteQuery copyWith(const MeetingMinuteQueryChange& change) const;
    MeetingMinuteQuery withDateRange(std::optional<QDate> start, std::optional<QDate> end) const;
    // No dates, no search (blanks count as none), no keyword, no participants.
    bool isUnfiltered() const;

    bool operator==(const MeetingMinuteQuery&) const = default;
};

size_t qHash(const MeetingMinuteQuery& query, size_t seed = 0);
