#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <optional>
#include <set>

// Which page of which tickets a list, a table or one board lane asks for. Compared by value,
// so a watcher fetches again only when a filter or the page changed.
struct WorkRequestQuery {
    static constexpr int pageSize = 30;

    std::optional<QString> search;
    std::optional<QString> createdBy;
    std::optional<WorkRequestStatus> status;
    std::optional<WorkRequestPriority> priority;
    // First and last day of the creation range: calendar days, sent as they are.
    std::optional<QDate> createdFrom;
    std::optional<QDate> createdTo;
    // Empty means every kind. Kept sorted, so the order lanes were added in never counts.
    std::set<WorkRequestLane> lanes;
    // None in the board view, where each lane sets its own.
    std::optional<WorkRequestBoardStatus> boardStatus;
    int page = 1;

    WorkRequestQuery atPage(int page) const;
    // The same filters narrowed to one board lane, from its first page.
    WorkRequestQuery forLane(WorkRequestBoardStatus lane) const;
    // Every field but the page.
    bool hasSameFilters(const WorkRequestQuery& other) const;
    // The parameters of GET "/work-requests", in the order they are sent.
    QList<QPair<QString, QString>> toQueryParameters() const;

    bool operator==(const WorkRequestQuery& other) const;
};

// Equal queries hash alike, whatever order their lanes were added in.
std::size_t qHash(const WorkRequestQuery& query, std::size_t seed = 0);
