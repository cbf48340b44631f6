#pragma once

#include <QString>
#include <QStringList>

namespace ask {

// One page of the assistant's delta sync, as the catch-up uses it: only deletions.
struct AskMessageSyncResult {
    QStringList deletedIds;
    bool hasMore = false;
    QString nextSince;
    QString nextSinceId;
    bool reset = false;
};

} // namespace ask
