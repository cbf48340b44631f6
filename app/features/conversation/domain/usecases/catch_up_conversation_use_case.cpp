/*
 * Moves a chat's cached messages forward from a cursor: it reads the cursor, asks whether anything
 * changed, then caches sync pages and advances the stored cursor after each. Three routes lead to
 * replaceCache, which swaps the cache for the newest page: a reset from the check, a reset from a
 * sync page, and a page limit reached with changes still left. A fetch fault ends the job with a
 * mapped outcome and undoes nothing already written. The continue callback is asked between steps,
 * so a cancelled job may have cached some of its pages.
 */
#include "features/conversation/domain/usecases/catch_up_conversation_use_case.h"

#include "core/types/json_fields.h"
#include "features/conversation/domain/repositories/message_repository.h"

#include <optional>
#include <variant>

namespace {

// Converts each model to a ChatMessage as it is appended, so page callbacks deal with the entity
// type and not the repository's model type.
QList<ChatMessage> asEntities(const QList<ChatMessageModel>& models) {
    QList<ChatMessage> messages;
    messages.reserve(models.size());
    for (const ChatMessageModel& model : models) {
        messages.append(model);
    }
    return messages;
}

void notifyPage(const CatchUpConversationUseCase::OnPageCached& onPageCached,
                const QList<ChatMessageModel>& messages, const MessageCursor& startCursor) {
    // Calling an empty std::function throws, so this guard is what lets callers leave the callback
    // out.
    if (onPageCached) {
        onPageCached(asEntities(messages), startCursor);
    }
}

// The newest page takes the place of everything cached for the chat.
QCoro::Task<CatchUpOutcome>
replaceCache(std::shared_ptr<MessageRepository> repository, QString slug,
             CatchUpConversationUseCase::ShouldContinue shouldContinue, bool allowCacheSwap,
             CatchUpConversationUseCase::OnPageCached onPageCached, MessageCursor startCursor) {
    // Decided before the fetch, so a chat that must not be swapped costs no request here.
    if (!allowCacheSwap) {
        co_return CatchUpOutcome::leftForOpen;
    }
    if (!shouldContinue()) {
        co_return CatchUpOutcome::cancelled;
    }
    QCoro::Task<BackgroundFetch<MessageListResponse>> fetching =
        repository->fetchNewestPageInBackground(slug);
    const BackgroundFetch<MessageListResponse> newest = co_await fetching;
    // Returning before anything is cleared keeps the old messages cached when the fetch fails.
    if (const auto* fault = std::get_if<BackgroundFault>(&newest)) {
        co_return catchUpOutcomeOf(fault->fault);
    }
    // Refers into `newest`, which lives in the coroutine frame, so the page stays valid across the
    // awaits below.
    const MessageListResponse& page =
        std::get<BackgroundFetched<MessageListResponse>>(newest).value;
    // Last checkpoint before the clear; stopping here still leaves the old cache as it was.
    if (!shouldContinue()) {
        co_return CatchUpOutcome::cancelled;
    }
    QCoro::Task<void> clearing = repository->clearCachedConversation(slug);
    co_await clearing;
    if (!shouldContinue()) {
        co_return CatchUpOutcome::cancelled;
    }
    QCoro::Task<void> caching = repository->cacheMessages(page.messages, slug);
    co_await caching;
    notifyPage(onPageCached, page.messages, startCursor);
    // The stored cursor belongs to the replaced messages. If it stayed, a later job could resume
    // the delta from a point before the swap.
    QCoro::Task<void> forgetting = repository->clearMessageSyncCursor(slug);
    co_await forgetting;
    co_return CatchUpOutcome::replacedWithPageOne;
}

} // namespace

QString catchUpOutcomeName(CatchUpOutcome outcome) {
    switch (outcome) {
    case CatchUpOutcome::notCached:
        return QStringLiteral("notCached");
    case CatchUpOutcome::cancelled:
        return QStringLiteral("cancelled");
    case CatchUpOutcome::fresh:
        return QStringLiteral("fresh");
    case CatchUpOutcome::replacedWithPageOne:
        return QStringLiteral("replacedWithPageOne");
    case CatchUpOutcome::leftForOpen:
        return QStringLiteral("leftForOpen");
    case CatchUpOutcome::drained:
        return QStringLiteral("drained");
    case CatchUpOutcome::stalled:
        return QStringLiteral("stalled");
    case CatchUpOutcome::rateLimited:
        return QStringLiteral("rateLimited");
    case CatchUpOutcome::forbidden:
        return QStringLiteral("forbidden");
    case CatchUpOutcome::notFound:
        return QStringLiteral("notFound");
    case CatchUpOutcome::failed:
        return QStringLiteral("failed");
    }
    // Covers values outside the enum. With no default label in the switch, a compiler can still
    // warn when a new enumerator has no case.
    return QStringLiteral("failed");
}

CatchUpOutcome catchUpOutcomeOf(CatchUpFault fault) {
    switch (fault) {
    case CatchUpFault::rateLimited:
        return CatchUpOutcome::rateLimited;
    case CatchUpFault::forbidden:
        return CatchUpOutcome::forbidden;
    case CatchUpFault::notFound:
        return CatchUpOutcome::notFound;
    // Both kinds become failed, so callers of this mapping can no longer tell a transient fault
    // from the rest.
    case CatchUpFault::transient:
    case CatchUpFault::other:
        return CatchUpOutcome::failed;
    }
    return CatchUpOutcome::failed;
}

CatchUpConversationUseCase::CatchUpConversationUseCase(
    std::shared_ptr<MessageRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<CatchUpOutcome> CatchUpConversationUseCase::call(QString slug,
                                                             ShouldContinue shouldContinue,
                                                             bool allowCacheSwap,
                                                             OnPageCached onPageCached) {
    // Held by the frame: the job may outlive whoever started it.
    std::shared_ptr<MessageRepository> repository = repository_;
    // A missing callback means the job is never cancelled. `proceed` is also what replaceCache
    // receives, because that function calls it without testing for empty.
    const ShouldContinue proceed = shouldContinue ? shouldContinue : [] { return true; };

    if (!proceed()) {
        co_return CatchUpOutcome::cancelled;
    }
    QCoro::Task<std::optional<MessageCursor>> reading = repository->getCachedMessageCursor(slug);
    const std::optional<MessageCursor> cursor = co_await reading;
    if (!cursor) {
        co_return CatchUpOutcome::notCached;
    }
    const MessageCursor startCursor = *cursor;
    if (!proceed()) {
        co_return CatchUpOutcome::cancelled;
    }

    QCoro::Task<BackgroundFetch<MessageCheckResult>> checking =
        repository->checkMessagesInBackground(startCursor.updatedSince, slug);
    const BackgroundFetch<MessageCheckResult> check = co_await checking;
    if (const auto* fault = std::get_if<BackgroundFault>(&check)) {
        co_return catchUpOutcomeOf(fault->fault);
    }
    const MessageCheckResult& result = std::get<BackgroundFetched<MessageCheckResult>>(check).value;
    // Tested before the change check, so a reset leads to the replacement route whatever
    // messageCheckHasChangesSince would say.
    if (result.check.reset) {
        QCoro::Task<CatchUpOutcome> replacing =
            replaceCache(repository, slug, proceed, allowCacheSwap, onPageCached, startCursor);
        const CatchUpOutcome outcome = co_await replacing;
        co_return outcome;
    }
    if (!messageCheckHasChangesSince(result,
                                     json_fields::parseUtcDateTime(startCursor.updatedSince))) {
        co_return CatchUpOutcome::fresh;
    }
    if (!proceed()) {
        co_return CatchUpOutcome::cancelled;
    }
    // A cursor only derived from the cache becomes the stored one.
    QCoro::Task<void> persisting = repository->persistMessageSyncCursor(startCursor, slug);
    co_await persisting;

    // These two form one position and must move together. Starting at (T0, a), the first page may
    // return (T1, b) with more to come, so the second request asks from (T1, b). If that page also
    // has more and a new position, pageIndex reaches 2, the loop ends and the newest page takes
    // over.
    std::optional<QString> since = startCursor.updatedSince;
    std::optional<QString> sinceId = startCursor.sinceId;
    for (int pageIndex = 0; pageIndex < maxSyncPages; ++pageIndex) {
        if (!proceed()) {
            co_return CatchUpOutcome::cancelled;
        }
        QCoro::Task<BackgroundFetch<MessageSyncResponseModel>> syncing =
            repository->syncMessagesInBackground(slug, since, sinceId);
        const BackgroundFetch<MessageSyncResponseModel> fetched = co_await syncing;
        if (const auto* fault = std::get_if<BackgroundFault>(&fetched)) {
            co_return catchUpOutcomeOf(fault->fault);
        }
        const MessageSyncResponseModel& page =
            std::get<BackgroundFetched<MessageSyncResponseModel>>(fetched).value;
        // A reset on the second page also discards what the first one cached, provided the swap is
        // allowed, since replaceCache clears the chat before writing.
        if (page.reset) {
            QCoro::Task<CatchUpOutcome> replacing =
                replaceCache(repository, slug, proceed, allowCacheSwap, onPageCached, startCursor);
            const CatchUpOutcome outcome = co_await replacing;
            co_return outcome;
        }
        if (!proceed()) {
            co_return CatchUpOutcome::cancelled;
        }
        QCoro::Task<void> caching = repository->cacheMessages(page.messages, slug);
        co_await caching;
        notifyPage(onPageCached, page.messages, startCursor);
        // Caching comes before the cursor moves. A stop between the two leaves the stored cursor
        // behind the cache, so a later job can fetch this page again instead of skipping it.
        if (!proceed()) {
            co_return CatchUpOutcome::cancelled;
        }
        if (page.nextSince) {
            // Stored only when newer than the stored one.
            QCoro::Task<void> advancing = repository->persistMessageSyncCursor(
                MessageCursor{.updatedSince = *page.nextSince, .sinceId = page.nextSinceId}, slug);
            co_await advancing;
        }
        // Tested before the missing-cursor case, so a last page without a next cursor counts as
        // drained and not as stalled.
        if (!page.hasMore) {
            co_return CatchUpOutcome::drained;
        }
        if (!page.nextSince) {
            co_return CatchUpOutcome::stalled;
        }
        // The same position would request the same page again. Both halves must match: going from
        // (T5, id 10) to (T5, id 20) is progress, as several messages can share one timestamp.
        if (page.nextSince == since && page.nextSinceId == sinceId) {
            co_return CatchUpOutcome::stalled;
        }
        since = page.nextSince;
        sinceId = page.nextSinceId;
    }
    // More than two pages behind: the newest page is cheaper than the whole delta.
    QCoro::Task<CatchUpOutcome> replacing =
        replaceCache(repository, slug, proceed, allowCacheSwap, onPageCached, startCursor);
    const CatchUpOutcome outcome = co_await replacing;
    co_return outcome;
}
