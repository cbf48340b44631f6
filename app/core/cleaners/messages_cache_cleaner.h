#pragma once

#include "core/cleaners/local_data_cleaner.h"
#include "core/cleaners/local_data_stores.h"

// Empties the conversation cache: cached messages (the outbox of unsent messages stays),
// cached conversations, mentionable users and pinned messages, in that order.
class MessagesCacheCleaner final : public LocalDataCleaner {
public:
    MessagesCacheCleaner(StoreClearOperation clearCachedMessages,
                         StoreClearOperation clearConversations,
                         StoreClearOperation clearMentionableUsers,
                         StoreClearOperation clearPinnedMessages);

    QString name() const override { return QStringLiteral("message_cache"); }
    QCoro::Task<void> clear() override;

private:
    StoreClearOperation clearCachedMessages_;
    StoreClearOperation clearConversations_;
    StoreClearOperation clearMentionableUsers_;
    StoreClearOperation clearPinnedMessages_;
};
