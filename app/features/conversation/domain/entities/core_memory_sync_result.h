#pragma once

#include "features/conversation/data/models/core_memory_model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One delta of a core memory list: what changed, what went, and the next cursor.
struct CoreMemorySyncResult {
    QList<CoreMemoryModel> items;
    QStringList deletedIds;
    bool reset = false;
    // The newest "updated_at" text of the page, as the server wrote it.
    std::optional<QString> newestUpdatedAt;

    bool operator==(const CoreMemorySyncResult&) const = default;
};
