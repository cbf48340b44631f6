#pragma once

#include "core/types/offset_meta.h"
#include "features/call/domain/entities/call_log_entry.h"

#include <QList>

// One reply of the history: its rows in server order and their paging.
struct CallLogPage {
    QList<CallLogEntry> entries;
    OffsetMeta meta;

    bool hasMore() const { return meta.hasMore(); }
    bool operator==(const CallLogPage&) const = default;
};
