#pragma once

#include "core/types/page_meta.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QList>

// One page of tickets with its paging state.
struct PaginatedWorkRequests {
    QList<WorkRequest> items;
    PageMeta meta;

    bool operator==(const PaginatedWorkRequests&) const = default;
};
