/*
 * Gives the filters their copy, equality and hash, so they can be compared and used as hash keys.
 * Equality and hash both pass the search through trimmedSearch and must cover the same fields: a
 * difference seen by only one of them would break hashed lookups.
 */
#include "features/request_ticket/presentation/providers/ticket_filters.h"

#include <QHashFunctions>

namespace {

// Clear beats given, and given beats current: current A with given B yields B, with nothing given
// A, and with clear set none at all.
template <class T>
std::optional<T> changed(const std::optional<T>& current, const std::optional<T>& given,
                         bool clear) {
    if (clear) {
        return std::nullopt;
    }
    return given ? given : current;
}

// Two spaces become a present but empty text, which still differs from an absent search.
std::optional<QString> trimmedSearch(const std::optional<QString>& search) {
    return search ? std::optional<QString>(search->trimmed()) : std::nullopt;
}

// The hash share of an absent field. A real value that happens to hash the same costs only an
// extra comparison.
constexpr std::size_t kNone = 0x9e3779b9U;

template <class Enum> std::size_t enumHash(const std::optional<Enum>& value) {
    return value ? qHash(static_cast<int>(*value)) : kNone;
}

std::size_t dayHash(const std::optional<QDate>& value) {
    return value ? qHash(value->toJulianDay()) : kNone;
}

std::size_t textHash(const std::optional<QString>& value) {
    return value ? qHash(*value) : kNone;
}

} // namespace

// Looser than comparing with default filters: a search of two spaces is empty here, yet not equal
// to an absent one.
bool TicketFilters::isEmpty() const {
    return (!search || search->trimmed().isEmpty()) && !creatorId && !status && !priority &&
           !startDate && !endDate && lanes.empty();
}

TicketFilters TicketFilters::copyWith(const TicketFiltersChanges& changes) const {
    // Starts from defaults, not from this object, so a field added to the struct but not listed
    // here would be lost on each copy.
    TicketFilters next;
    next.search = changed(search, changes.search, changes.clearSearch);
    next.creatorId = changed(creatorId, changes.creatorId, changes.clearCreatorId);
    next.status = changed(status, changes.status, changes.clearStatus);
    next.priority = changed(priority, changes.priority, changes.clearPriority);
    next.startDate = changed(startDate, changes.startDate, changes.clearStartDate);
    next.endDate = changed(endDate, changes.endDate, changes.clearEndDate);
    next.lanes = changes.lanes ? *changes.lanes : lanes;
    return next;
}

bool TicketFilters::operator==(const TicketFilters& other) const {
    return trimmedSearch(search) == trimmedSearch(other.search) && creatorId == other.creatorId &&
           status == other.status && priority == other.priority && startDate == other.startDate &&
           endDate == other.endDate && lanes == other.lanes;
}

std::size_t qHash(const TicketFilters& filters, std::size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, textHash(trimmedSearch(filters.search)));
    seed = combine(seed, textHash(filters.creatorId));
    seed = combine(seed, enumHash(filters.status));
    seed = combine(seed, enumHash(filters.priority));
    seed = combine(seed, dayHash(filters.startDate));
    seed = combine(seed, dayHash(filters.endDate));
    // The set walks its lanes sorted, whatever order they were added in.
    for (const WorkRequestLane lane : filters.lanes) {
        seed = combine(seed, qHash(static_cast<int>(lane), 0));
    }
    seed = combine(seed, filters.lanes.size());
    return seed;
}
