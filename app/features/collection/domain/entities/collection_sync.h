#pragma once

#include "features/collection/domain/entities/collection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A freshness answer of the collection list.
struct CollectionCheckResult {
    std::optional<QDateTime> latestUpdatedAt;
    std::optional<QString> latestUpdatedAtRaw;
    bool reset = false;
    // The server's own verdict, when it gives one.
    std::optional<bool> needToSync;

    // reset, then needToSync, then the newest change against the local cursor's time.
    bool hasChangesSince(const std::optional<QDateTime>& since) const;

    bool operator==(const CollectionCheckResult&) const = default;
};

// One page of the collection delta; deleted collections come with isDeleted.
struct CollectionSyncResult {
    QList<Collection> rows;
    bool hasNext = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;
};
