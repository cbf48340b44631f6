/*
 * Derives changed copies of a list filter and hashes it for use as a key.
 */
#include "features/meeting_minute/domain/entities/meeting_minute_query.h"

#include "utils/common/apply_change.h"

#include <QHashFunctions>

// Works on a copy, so a query already used as a hash key stays as it was.
MeetingMinuteQuery MeetingMinuteQuery::copyWith(const MeetingMinuteQueryChange& change) const {
    MeetingMinuteQuery next = *this;
    applyChange(next.search, change.search, change.clearSearch);
    applyChange(next.keywordId, change.keywordId, change.clearKeywordId);
    applyChange(next.participantUserIds, change.participantUserIds);
    return next;
}

// Replaces both ends together: passing nothing for one removes that bound instead of keeping the
// old one.
MeetingMinuteQuery MeetingMinuteQuery::withDateRange(std::optional<QDate> start,
                                                     std::optional<QDate> end) const {
    MeetingMinuteQuery next = *this;
    next.startDate = start;
    next.endDate = end;
    return next;
}

bool MeetingMinuteQuery::isUnfiltered() const {
    return !startDate && !endDate && (!search || search->trimmed().isEmpty()) && !keywordId &&
           participantUserIds.isEmpty();
}

// Must cover no more than operator== compares, so that equal queries hash alike. Participants are
// hashed in order, as they are compared.
size_t qHash(const MeetingMinuteQuery& query, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, query.startDate ? query.startDate->toJulianDay() : -1);
    seed = combine(seed, query.endDate ? query.endDate->toJulianDay() : -1);
    seed = combine(seed, query.search.value_or(QString()));
    // Tells an absent search from an empty one, which the line above hashes alike.
    seed = combine(seed, query.search.has_value());
    seed = combine(seed, query.keywordId.value_or(QString()));
    seed = combine(seed, query.keywordId.has_value());
    return qHashRange(query.participantUserIds.cbegin(), query.participantUserIds.cend(), seed);
}
