#pragma once

#include "features/call/domain/entities/call_log_entry.h"

#include <QList>
#include <QString>

#include <optional>

// A history list as loaded so far.
struct CallLogListState {
    QList<CallLogEntry> entries;
    bool hasMore = false;
    qint64 nextOffset = 0;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;

    // Fields not given keep their value, except `loadMoreError`: every copy that names no
    // error clears it (the retry of a failed page relies on this).
    struct Changes {
        std::optional<QList<CallLogEntry>> entries;
        std::optional<bool> hasMore;
        std::optional<qint64> nextOffset;
        std::optional<bool> isLoadingMore;
        std::optional<QString> loadMoreError;
    };
    CallLogListState copyWith(Changes changes = {}) const;

    bool operator==(const CallLogListState&) const = default;
};
