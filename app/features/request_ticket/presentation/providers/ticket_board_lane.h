#pragma once

#include "core/types/page_meta.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QList>

#include <optional>

struct TicketBoardLaneChanges;

// One board lane: its pages in server order, with the cards moves put there first.
struct TicketBoardLane {
    QList<WorkRequest> rows;
    PageMeta meta;
    // A further page is out; false after the first load.
    bool isLoadingMore = false;

    TicketBoardLane copyWith(const TicketBoardLaneChanges& changes) const;

    bool operator==(const TicketBoardLane&) const = default;
};

struct TicketBoardLaneChanges {
    std::optional<QList<WorkRequest>> rows;
    std::optional<PageMeta> meta;
    std::optional<bool> isLoadingMore;
};
