/*
 * Binds the queue-clearing operation it is given to two fixed strings in the base class, which
 * supplies the rest of the behaviour.
 */
#pragma once

#include "core/cleaners/operation_cleaner.h"

// Drops the queued background catch-up of conversations (ConversationSyncQueue.clear).
class BackgroundSyncQueueCleaner final : public OperationCleaner {
public:
    explicit BackgroundSyncQueueCleaner(StoreClearOperation clearQueue)
        : OperationCleaner(QStringLiteral("background_message_sync_queue"),
                           QStringLiteral("BackgroundSyncQueueCleaner"), std::move(clearQueue)) {}
};
