#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <optional>
#include <set>

struct TicketFiltersChanges;

// The filters of the tickets page, applied or being edited. Searches compare trimmed, so a
// filter that only differs by spaces neither enables "Search" nor reloads anything.
struct TicketFilters {
    std::optional<QString> search;
    std::optional<QString> creatorId;
    std::optional<WorkRequestStatus> status;
    std::optional<WorkRequestPriority> priority;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    // Sorted, so the order lanes were ticked in never counts.
    std::set<WorkRequestLane> lanes;

    // A blank search counts as none.
    bool isEmpty() const;
    // A set clear flag wins over a value given for the same field; lanes change only when a
    // set is given.
    TicketFilters copyWith(const TicketFiltersChanges& changes) const;

    // An absent search equals only an absent one; a blank one equals any other blank one.
    bool operator==(const TicketFilters& other) const;
};

struct TicketFiltersChanges {
    std::optional<QString> search;
    std::optional<QString> creatorId;
    std::optional<WorkRequestStatus> status;
    std::optional<WorkRequestPriority> priority;
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<std::set<WorkRequestLane>> lanes;
    bool clearSearch = false;
    bool clearCreatorId = false;
    bool clearStatus = false;
    bool clearPriority = false;
    bool clearStartDate = false;
    bool clearEndDate = false;
};

// Equal filters hash alike (the search trimmed, the lanes in any order).
std::size_t qHash(const TicketFilters& filters, std::size_t seed = 0);
