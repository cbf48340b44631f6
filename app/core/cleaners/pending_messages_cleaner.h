/*
 * Supplies the fixed list name and log name, and passes the outbox operation on for clear() to
 * run.
 */
#pragma once

#include "core/cleaners/operation_cleaner.h"

// Empties the outbox of unsent messages.
class PendingMessagesCleaner final : public OperationCleaner {
public:
    explicit PendingMessagesCleaner(StoreClearOperation clearOutbox)
        : OperationCleaner(QStringLiteral("pending_messages"),
                           QStringLiteral("PendingMessagesCleaner"), std::move(clearOutbox)) {}
};
