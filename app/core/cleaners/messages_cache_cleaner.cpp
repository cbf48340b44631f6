/*
 * Empties four conversation stores one after another, each through an operation handed in at
 * construction. clear() pairs every operation with a label, runs those that are set, and gathers
 * the labels of the unset ones to choose its closing log line.
 */
#include "core/cleaners/messages_cache_cleaner.h"

#include "core/logging/dev_log.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {
const QString kMessagesCleanerLog = QStringLiteral("MessagesCacheCleaner");
}

MessagesCacheCleaner::MessagesCacheCleaner(StoreClearOperation clearCachedMessages,
                                           StoreClearOperation clearConversations,
                                           StoreClearOperation clearMentionableUsers,
                                           StoreClearOperation clearPinnedMessages)
    : clearCachedMessages_(std::move(clearCachedMessages)),
      clearConversations_(std::move(clearConversations)),
      clearMentionableUsers_(std::move(clearMentionableUsers)),
      clearPinnedMessages_(std::move(clearPinnedMessages)) {
}

QCoro::Task<void> MessagesCacheCleaner::clear() {
    // Copies the operations into the coroutine's own frame, so the loop does not read the
    // cleaner's members after a suspension.
    const std::vector<std::pair<QString, StoreClearOperation>> steps{
        {QStringLiteral("messages"), clearCachedMessages_},
        {QStringLiteral("conversations"), clearConversations_},
        {QStringLiteral("mentionable users"), clearMentionableUsers_},
        {QStringLiteral("pinned messages"), clearPinnedMessages_},
    };
    QStringList missing;
    for (const auto& [what, operation] : steps) {
        if (!operation) {
            missing.append(what);
            continue;
        }
        // Waits for each store before starting the next. An exception from a step leaves clear()
        // at once, so later steps do not run and no summary is logged.
        QCoro::Task<void> clearing = operation();
        co_await clearing;
    }
    if (missing.isEmpty()) {
        devLog(QStringLiteral("cleared"), kMessagesCleanerLog);
    } else if (missing.size() == static_cast<qsizetype>(steps.size())) {
        // Reached when all four are unset; with one to three unset, the branch below names them.
        devLog(QStringLiteral("store not available — nothing cleared"), kMessagesCleanerLog);
    } else {
        devLog(QStringLiteral("cleared; not available: ") + missing.join(QStringLiteral(", ")),
               kMessagesCleanerLog);
    }
}
