#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_cursor.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MessageRepository;
enum class CatchUpFault;

// How one background catch-up job ended.
enum class CatchUpOutcome {
    notCached,           // no cached messages: nothing to bring up to date
    cancelled,           // a checkpoint said stop
    fresh,               // nothing changed since the cursor
    replacedWithPageOne, // the cache was replaced with the newest page
    leftForOpen,         // a replacement was due, but the open chat will refresh itself
    drained,             // the server has no more changes
    stalled,             // the server gave no next cursor, or the same one again
    rateLimited,
    forbidden,
    notFound,
    failed,
};

// "notCached", "cancelled", ... as log lines print it.
QString catchUpOutcomeName(CatchUpOutcome outcome);
CatchUpOutcome catchUpOutcomeOf(CatchUpFault fault);

// Brings one chat's message cache up to date in the background with the check-then-sync
// protocol: a check from the cursor, then at most two sync pages; a reset (or more
// changes than two pages) replaces the cache with the newest page.
class CatchUpConversationUseCase {
public:
    static constexpr int maxSyncPages = 2;

    // Asked before every step; false ends the job as cancelled.
    using ShouldContinue = std::function<bool()>;
    // Each page written to the cache, with the cursor as it was when the job started.
    using OnPageCached =
        std::function<void(const QList<ChatMessage>& messages, const MessageCursor& startCursor)>;

    explicit CatchUpConversationUseCase(std::shared_ptr<MessageRepository> repository);
    virtual ~CatchUpConversationUseCase() = default;

    virtual QCoro::Task<CatchUpOutcome> call(QString slug, ShouldContinue shouldContinue,
                                             bool allowCacheSwap = true,
                                             OnPageCached onPageCached = {});

private:
    std::shared_ptr<MessageRepository> repository_;
};
