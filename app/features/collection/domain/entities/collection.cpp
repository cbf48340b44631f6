/*
 * Gives a collection a short text form and decides whether a check reply calls for a sync, by the
 * first signal that settles it.
 */
#include "features/collection/domain/entities/collection.h"
#include "features/collection/domain/entities/collection_sync.h"

QString Collection::toString() const {
    return QStringLiteral("Collection(id: ") + id + QStringLiteral(", title: ") + title +
           QLatin1Char(')');
}

bool CollectionCheckResult::hasChangesSince(const std::optional<QDateTime>& since) const {
    if (reset) {
        return true;
    }
    if (needToSync) {
        return *needToSync;
    }
    if (!latestUpdatedAt) {
        return false;
    }
    if (since) {
        // Strictly newer: a cursor at the very time of the latest change is up to date.
        return *latestUpdatedAt > *since;
    }
    // There is a change but no local time to hold against it, so it counts as new.
    return true;
}
