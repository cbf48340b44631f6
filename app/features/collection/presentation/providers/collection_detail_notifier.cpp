/*
 * Keeps one collection's detail, its metadata and conversation rows, on screen from the cache and
 * brings it up to date from the network. A build paints cached rows when it can and starts a check
 * over the socket; a reply, or an HTTP request when no reply comes, leads to a paged delta sync
 * that writes the cache and then repaints from it. Where there is no cursor, or a reset is asked
 * for, a full load takes the place of the delta. A generation counter and a lifetime token are
 * tested after suspensions, so that overtaken work does not paint. Password-protected collections
 * are loaded straight from the network and their rows stay out of the cache.
 */
#include "features/collection/presentation/providers/collection_detail_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/families/socket_family_signals.h"
#include "core/types/api_message_exception.h"
#include "core/types/delta_cursor.h"
#include "core/types/json_fields.h"
#include "features/auth/presentation/session_providers.h"
#include "features/collection/domain/repositories/collection_repository.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_disposed_error.h"

#include <QObject>

#include <utility>

namespace {

void collectionDetailLog(const QString& line) {
    devLogAs<CollectionDetailNotifier>(line);
}

// The two timestamps stay unset when the reply has an invalid date or an empty string, so later
// code can tell a missing value from a real one.
ConversationCheckResult conversationCheckOf(const SocketCheckResult& reply) {
    ConversationCheckResult result;
    if (reply.latestUpdatedAt.isValid()) {
        result.latestUpdatedAt = reply.latestUpdatedAt;
    }
    if (!reply.latestUpdatedAtRaw.isEmpty()) {
        result.latestUpdatedAtRaw = reply.latestUpdatedAtRaw;
    }
    result.reset = reply.reset;
    result.needToSync = reply.needToSync;
    return result;
}

// The newest row of a page: latest update time, then the id that sorts last; the first row
// wins other ties.
std::optional<ConversationCursor> detailHighWaterOf(const ConversationSyncResponseModel& page) {
    // The page's own cursor wins, but only when both halves are there; otherwise the rows are
    // scanned. Rows (10:00, a), (10:05, b), (10:05, c) give 10:05 with id c. A page with neither
    // cursor nor rows gives none.
    if (page.nextSince && page.nextSinceId) {
        return ConversationCursor{*page.nextSince, *page.nextSinceId};
    }
    if (page.conversations.isEmpty()) {
        return std::nullopt;
    }
    const ConversationModel* newest = &page.conversations.first();
    for (const ConversationModel& row : page.conversations) {
        if (row.updatedAt > newest->updatedAt ||
            (row.updatedAt == newest->updatedAt &&
             row.updatedAt.timeSpec() == newest->updatedAt.timeSpec() && row.id > newest->id)) {
            newest = &row;
        }
    }
    // The time is turned into UTC with milliseconds, so the cursor text does not depend on the
    // row's time zone: 12:00+02:00 becomes 10:00:00.000Z.
    return ConversationCursor{newest->updatedAt.toUTC().toString(Qt::ISODateWithMs), newest->id};
}

} // namespace

CollectionDetailNotifier::CollectionDetailNotifier(QString collectionId)
    : collectionId_(std::move(collectionId)), timerContext_(std::make_unique<QObject>()) {
}

// The timer callback captures this, so a pending fallback has to be cancelled before the members
// go.
CollectionDetailNotifier::~CollectionDetailNotifier() {
    cancelFallback();
}

// The key that keeps this collection's cached rows and sync cursor apart from other lists. Every
// conversation cache call here passes it.
QString CollectionDetailNotifier::listType() const {
    return collectionListType(collectionId_);
}

// Work holds the generation it was started with. If a check runs under 3 and a socket reply raises
// the counter to 4, the check's later results are dropped. Callers test the token first, because
// this is a member call and needs a living object.
bool CollectionDetailNotifier::isCurrent(const LifetimeToken& alive,
                                         std::uint64_t generation) const {
    return alive && generation == generation_;
}

// For build, which must produce a value and so cannot just return when its provider has gone.
void CollectionDetailNotifier::throwIfGone(const LifetimeToken& alive) {
    if (!alive) {
        throw ProviderDisposedError("the collection detail outlived its provider");
    }
}

// True from the moment the fallback timer is armed until it fires or is cancelled. A timer id of 0
// means that none is pending.
bool CollectionDetailNotifier::isAwaitingReply() const {
    return time_ && fallbackTimer_ != 0 && time_->isActive(fallbackTimer_);
}

// Three ways to a first value: a protected collection is fetched with no cache involved, cached
// metadata with at least one row is returned at once while a check runs behind it, and everything
// else waits for a cold load. Raising the generation first makes work left from an earlier build
// stale.
QCoro::Task<CollectionWithChats> CollectionDetailNotifier::build(Ref& ref) {
    const std::uint64_t generation = ++generation_;
    companyId_ = ref.watch(collectionCompanyIdProvider);
    repository_ = ref.watch(collectionRepositoryProvider);
    conversations_ = ref.watch(conversationRepositoryProvider);
    time_ = &ref.timeSource();
    ref.onDispose([this] { cancelFallback(); });
    ref.listen(collectionConversationsSocketCheckResultProvider,
               [this](const std::optional<CollectionConversationsCheckPost>& post) {
                   // The provider is shared between collections, so posts for other ids are passed
                   // over. The task starts when called and runs on after its handle is dropped; it
                   // catches its own exceptions, as nobody awaits it.
                   if (post && post->collectionId == collectionId_) {
                       QCoro::Task<void> applying =
                           applySocketCheckResult(conversationCheckOf(post->result));
                       Q_UNUSED(applying);
                   }
               });
    // A cache read can end after the provider went (the database drains its queue as it
    // closes): nothing more may be asked of the network then.
    const LifetimeToken alive = guard();
    QCoro::Task<std::optional<Collection>> reading = cachedMetadata();
    const std::optional<Collection> metadata = co_await std::move(reading);
    throwIfGone(alive);
    if (metadata && metadata->isPasswordProtected) {
        QCoro::Task<CollectionWithChats> fetching = fetch();
        co_return co_await std::move(fetching);
    }
    QCoro::Task<QList<ConversationModel>> listing = readCachedConversations();
    QList<ConversationModel> cached = co_await std::move(listing);
    throwIfGone(alive);
    // An empty row list counts as a cache miss, so a collection without cached conversations is
    // loaded from the network.
    if (metadata && !cached.isEmpty()) {
        QCoro::Task<void> checking = requestCheck(generation);
        Q_UNUSED(checking);
        co_return CollectionWithChats{*metadata, std::move(cached)};
    }
    QCoro::Task<CollectionWithChats> loading = coldLoad();
    co_return co_await std::move(loading);
}

// The repository pointer and the id are copied into locals, so nothing after the co_await touches
// the notifier, which may be gone by then. Gives none when the cached list lacks this id.
QCoro::Task<std::optional<Collection>> CollectionDetailNotifier::cachedMetadata() {
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString id = collectionId_;
    QCoro::Task<QList<Collection>> reading = repository->getCachedCollections(companyId_);
    const QList<Collection> cached = co_await std::move(reading);
    for (const Collection& collection : cached) {
        if (collection.id == id) {
            co_return collection;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<QList<ConversationModel>> CollectionDetailNotifier::readCachedConversations() {
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    QCoro::Task<QList<ConversationModel>> reading =
        conversations->getCachedConversations(companyId_, cachedLimit, listType());
    co_return co_await std::move(reading);
}

// Turns a failed Result into an exception, so that build ends in an error and the background
// callers reach their catch blocks.
QCoro::Task<CollectionWithChats> CollectionDetailNotifier::fetch() {
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString id = collectionId_;
    QCoro::Task<Result<CollectionWithChats>> loading = repository->getCollectionDetail(id);
    const Result<CollectionWithChats> result = co_await std::move(loading);
    if (const Failure* failure = result.failure()) {
        collectionDetailLog(QStringLiteral("Collection detail load error: ") + failure->message);
        throw ApiMessageException(failure->message);
    }
    CollectionWithChats detail = result.success()->data;
    collectionDetailLog(QStringLiteral("Collection detail loaded: %1 (%2 chats)")
                            .arg(id)
                            .arg(detail.conversations.size()));
    co_return detail;
}

// Company and list key are taken before the first wait, so the rows are stored under the company
// the load began with even if companyId_ changes meanwhile. Failures of the fetch leave the cache
// untouched, because the exception comes before any write.
QCoro::Task<CollectionWithChats> CollectionDetailNotifier::coldLoad() {
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const QString companyId = companyId_;
    const QString list = listType();
    QCoro::Task<CollectionWithChats> fetching = fetch();
    CollectionWithChats detail = co_await std::move(fetching);
    if (!detail.collection.isPasswordProtected) {
        QCoro::Task<void> reconciling = conversations->reconcileCachedConversations(
            companyId, detail.conversations, true, list);
        co_await std::move(reconciling);
        // Cleared only after the rows have been reconciled: a cursor from before the load must not
        // outlive the rows it belonged to.
        QCoro::Task<void> clearing = conversations->clearConversationSyncCursor(companyId, list);
        co_await std::move(clearing);
    }
    co_return detail;
}

// A cold load for callers that have no value to return. The generation is tested after the load,
// so an overtaken one may still have written the cache but does not replace the state.
QCoro::Task<void> CollectionDetailNotifier::coldLoadInto(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    QCoro::Task<CollectionWithChats> loading = coldLoad();
    CollectionWithChats detail = co_await std::move(loading);
    if (alive && isCurrent(alive, generation)) {
        setData(std::move(detail));
    }
}

QString CollectionDetailNotifier::signedInUserId() {
    const QString userId = ref().read(sessionProvider).state().userId();
    return userId;
}

// Asks over the socket whether anything changed since the cached cursor. Only one check runs at a
// time: checkInFlight_ covers the part up to sending, the armed timer covers the wait for the
// reply. The answer does not come back here but through the listener set up in build.
QCoro::Task<void> CollectionDetailNotifier::requestCheck(std::uint64_t generation) {
    if (checkInFlight_ || isAwaitingReply()) {
        co_return;
    }
    const LifetimeToken alive = guard();
    checkInFlight_ = true;
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const std::shared_ptr<CollectionRepository> repository = repository_;
    try {
        QCoro::Task<std::optional<ConversationCursor>> reading =
            conversations->getCachedConversationCursor(companyId_, listType());
        const std::optional<ConversationCursor> cursor = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            // The flag is a member, so it may be reset only while the notifier lives; an overtaken
            // check still has to release it, or later checks would be refused.
            if (alive) {
                checkInFlight_ = false;
            }
            co_return;
        }
        // Without a cursor there is no point in time to ask about, so the whole collection is
        // loaded.
        if (!cursor) {
            QCoro::Task<void> loading = coldLoadInto(generation);
            co_await std::move(loading);
        } else {
            const Result<bool> sent = repository->sendCollectionConversationsCheck(
                collectionId_, cursor->updatedSince, signedInUserId());
            // A message that was not sent will get no reply, so HTTP is used at once instead of
            // waiting for the timer.
            if (const Failure* failure = sent.failure()) {
                collectionDetailLog(
                    QStringLiteral(
                        "CollectionDetail: conv-check whisper not sent — HTTP fallback (") +
                    failure->message + u')');
                QCoro::Task<void> refreshing = deltaRefresh(generation);
                co_await std::move(refreshing);
            } else {
                armFallback();
            }
        }
    } catch (...) {
        // Ends the exception here because build drops the task. Control then goes on to release
        // the flag below.
        collectionDetailLog(QStringLiteral("detail requestCheck failed: ") +
                            exceptionText(std::current_exception()));
    }
    if (alive) {
        checkInFlight_ = false;
    }
}

// Cancels the old timer first, so at most one is pending. Without a time source nothing is armed.
void CollectionDetailNotifier::armFallback() {
    cancelFallback();
    if (!time_) {
        return;
    }
    fallbackTimer_ = time_->singleShot(fallbackMs, timerContext_.get(), [this] {
        // The id is cleared before the refresh starts, so the notifier no longer counts as waiting
        // for a reply.
        fallbackTimer_ = 0;
        collectionDetailLog(
            QStringLiteral("CollectionDetail: no socket reply in 5s — HTTP fallback"));
        // Takes the generation at the time of firing, not the one at the time of arming, so this
        // refresh starts out current.
        QCoro::Task<void> refreshing = deltaRefresh(generation_);
        Q_UNUSED(refreshing);
    });
}

// May be called at any time, also when nothing is pending; afterwards the id is 0.
void CollectionDetailNotifier::cancelFallback() {
    if (time_ && fallbackTimer_ != 0) {
        time_->cancel(fallbackTimer_);
    }
    fallbackTimer_ = 0;
}

// Entry point for a socket reply. The timer is stopped first so the HTTP fallback does not repeat
// the same work, and the raised generation overtakes any check, delta or background load still
// under way. On an exception the rows on screen stay as they are.
QCoro::Task<void> CollectionDetailNotifier::applySocketCheckResult(ConversationCheckResult result) {
    cancelFallback();
    const std::uint64_t generation = ++generation_;
    try {
        QCoro::Task<void> applying = applySocketResult(std::move(result), generation);
        co_await std::move(applying);
    } catch (...) {
        collectionDetailLog(QStringLiteral("detail socket gate failed — keeping painted rows: ") +
                            exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> CollectionDetailNotifier::applySocketResult(ConversationCheckResult result,
                                                              std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    // The reply carries no cursor of ours, so it is read from the cache again; a missing one leads
    // to a full load here too.
    QCoro::Task<std::optional<ConversationCursor>> reading =
        conversations->getCachedConversationCursor(companyId_, listType());
    const std::optional<ConversationCursor> cursor = co_await std::move(reading);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (!cursor) {
        QCoro::Task<void> loading = coldLoadInto(generation);
        co_await std::move(loading);
        co_return;
    }
    QCoro::Task<void> applying = applyCheckResult(std::move(result), *cursor, generation);
    co_await std::move(applying);
}

// The HTTP counterpart of the socket check: it asks the same question and hands the answer to
// applyCheckResult, where both routes meet. A failed answer changes nothing on screen.
QCoro::Task<void> CollectionDetailNotifier::deltaRefresh(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const std::shared_ptr<CollectionRepository> repository = repository_;
    try {
        QCoro::Task<std::optional<ConversationCursor>> reading =
            conversations->getCachedConversationCursor(companyId_, listType());
        const std::optional<ConversationCursor> cursor = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        if (!cursor) {
            QCoro::Task<void> loading = coldLoadInto(generation);
            co_await std::move(loading);
            co_return;
        }
        QCoro::Task<Result<ConversationCheckResult>> checking =
            repository->checkCollectionConversations(collectionId_, cursor->updatedSince);
        const Result<ConversationCheckResult> answer = co_await std::move(checking);
        if (!alive || !isCurrent(alive, generation) || answer.isFailure()) {
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(answer.success()->data, *cursor, generation);
        co_await std::move(applying);
    } catch (...) {
        collectionDetailLog(QStringLiteral("detail delta refresh failed: ") +
                            exceptionText(std::current_exception()));
    }
}

// Pulls the changed rows page by page into the cache and then repaints from there. Result and
// cursor are taken by value because they must live in the coroutine across its suspensions. The
// locals below do the same for ids and repositories.
QCoro::Task<void> CollectionDetailNotifier::applyCheckResult(ConversationCheckResult result,
                                                             ConversationCursor cursor,
                                                             std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString companyId = companyId_;
    const QString collectionId = collectionId_;
    const QString list = listType();
    if (result.reset) {
        QCoro::Task<void> loading = coldLoadInto(generation);
        co_await std::move(loading);
        co_return;
    }
    // Nothing newer than the cursor means no request and no repaint, as the cached rows still
    // hold.
    if (!result.hasChangesSince(json_fields::parseIsoDateTime(cursor.updatedSince))) {
        co_return;
    }
    QString since = cursor.updatedSince;
    QString sinceId = cursor.sinceId;
    int pages = 0;
    bool rowsSeen = false;
    bool drained = false;
    std::optional<ConversationCursor> highWater;
    for (;;) {
        ++pages;
        QCoro::Task<Result<ConversationSyncResponseModel>> fetching =
            repository->syncCollectionConversations(collectionId, sinceId, since);
        const Result<ConversationSyncResponseModel> fetched = co_await std::move(fetching);
        if (!alive || !isCurrent(alive, generation) || fetched.isFailure()) {
            co_return;
        }
        const ConversationSyncResponseModel& page = fetched.success()->data;
        // A reset can also come in the middle of a drain. The full load then replaces what the
        // earlier pages brought.
        if (page.reset) {
            QCoro::Task<void> loading = coldLoadInto(generation);
            co_await std::move(loading);
            co_return;
        }
        // Rows are written before the cursor is stored. If work stops between the two, the next
        // sync fetches these rows again; the other order would skip them.
        if (!page.conversations.isEmpty()) {
            rowsSeen = true;
            QCoro::Task<void> writing =
                conversations->cacheConversations(companyId, page.conversations, list);
            co_await std::move(writing);
        }
        if (const std::optional<ConversationCursor> mark = detailHighWaterOf(page)) {
            highWater = mark;
        }
        // The mark is stored after each page, so an interrupted drain resumes instead of starting
        // over: if page 1 ends at (10:05, c) and page 2 fails, the next sync begins at (10:05, c).
        // A page without a mark leaves the previous one in place.
        if (highWater) {
            QCoro::Task<void> storing =
                conversations->persistConversationSyncCursor(companyId, *highWater, list);
            co_await std::move(storing);
            if (!alive || !isCurrent(alive, generation)) {
                co_return;
            }
        }
        if (!page.hasNext) {
            drained = true;
            break;
        }
        // Both halves are needed to ask for the next page. Without them the loop could only send
        // the same request again.
        if (!page.nextSince || !page.nextSinceId) {
            collectionDetailLog(
                QStringLiteral("collection conv delta: has_next without a next cursor — stopping"));
            break;
        }
        // A next cursor equal to the one just sent would fetch the same page for ever.
        if (*page.nextSince == since && *page.nextSinceId == sinceId) {
            collectionDetailLog(
                QStringLiteral("collection conv delta: cursor did not advance — stopping"));
            break;
        }
        // Tested after hasNext, so a drain whose last page falls exactly on the cap still counts
        // as drained. Otherwise the page at the cap is already cached and its mark stored, which
        // lets a later sync go on from there.
        if (pages >= maxDrainPages) {
            collectionDetailLog(QStringLiteral(
                "collection conv delta: page cap reached — resuming on the next gate"));
            break;
        }
        since = *page.nextSince;
        sinceId = *page.nextSinceId;
    }
    // The check reported a change, yet the full drain brought neither rows nor a mark. If the
    // cursor stayed put, the next check would compare against the same old time and could report
    // the same change again. Drains that stopped early are left out, since rows may still be
    // waiting behind them.
    if (drained && !rowsSeen && !highWater) {
        const std::optional<std::pair<QString, QString>> floor = DeltaCursor::gateFloor(
            cursor.updatedSince, cursor.sinceId, result.latestUpdatedAt, result.latestUpdatedAtRaw);
        if (floor) {
            collectionDetailLog(
                QStringLiteral("collection conv delta: empty drain — cursor advanced to the "
                               "gate floor ") +
                floor->first);
            QCoro::Task<void> storing = conversations->persistConversationSyncCursor(
                companyId, ConversationCursor{floor->first, floor->second}, list);
            co_await std::move(storing);
            if (!alive || !isCurrent(alive, generation)) {
                co_return;
            }
        }
    }
    // Also reached after an early stop, so the pages fetched so far are shown.
    QCoro::Task<void> repainting = repaint(generation);
    co_await std::move(repainting);
}

// Builds the state anew from the cache. Each read can suspend, so each is followed by its own test
// for life and generation.
QCoro::Task<void> CollectionDetailNotifier::repaint(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    QCoro::Task<std::optional<Collection>> reading = cachedMetadata();
    const std::optional<Collection> metadata = co_await std::move(reading);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    QCoro::Task<QList<ConversationModel>> listing = readCachedConversations();
    QList<ConversationModel> cached = co_await std::move(listing);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    std::optional<Collection> collection = metadata;
    // When the cached metadata is missing, the collection already on screen is kept with the new
    // rows. With neither of them, nothing is painted.
    if (!collection && state().hasValue()) {
        collection = state().value().collection;
    }
    if (collection) {
        setData(CollectionWithChats{*collection, std::move(cached)});
    }
}

// Loads in full without asking for a delta. Unlike the background paths, which log a failure and
// keep the rows, this one shows a loading state first and puts a failure into the state as an
// error.
QCoro::Task<void> CollectionDetailNotifier::refresh() {
    const LifetimeToken alive = guard();
    setLoading();
    try {
        QCoro::Task<CollectionWithChats> loading = coldLoad();
        CollectionWithChats detail = co_await std::move(loading);
        if (alive) {
            setData(std::move(detail));
        }
    } catch (...) {
        if (alive) {
            setError(exceptionText(std::current_exception()), std::current_exception());
        }
    }
}

// Drops the row from the screen and from the cache, so a later repaint from cached rows does not
// bring it back. Nothing is done before a value has loaded.
void CollectionDetailNotifier::removeConversationLocal(const QString& conversationId) {
    if (!state().hasValue()) {
        return;
    }
    CollectionWithChats next = state().value();
    next.conversations.removeIf(
        [&](const ConversationModel& row) { return row.id == conversationId; });
    // Read before next is moved into the state, after which it no longer holds a usable value.
    // Protected rows are not cached, so there is nothing to delete for them.
    const bool guarded = next.collection.isPasswordProtected;
    setData(std::move(next));
    if (!guarded && conversations_) {
        QCoro::Task<void> deleting =
            conversations_->deleteCachedConversationById(companyId_, conversationId, listType());
        Q_UNUSED(deleting);
    }
}

// Swaps the metadata only and keeps the rows; the cache is not written.
void CollectionDetailNotifier::replaceCollection(const Collection& collection) {
    if (!state().hasValue()) {
        return;
    }
    CollectionWithChats next = state().value();
    next.collection = collection;
    setData(std::move(next));
}

void CollectionDetailNotifier::markConversationReadBySlug(const QString& slug) {
    if (slug.isEmpty()) {
        return;
    }
    // Stays false when no value is loaded, so the cached row is still marked read in that case, as
    // it is when the slug is not among the painted rows.
    bool guarded = false;
    if (state().hasValue()) {
        CollectionWithChats next = state().value();
        guarded = next.collection.isPasswordProtected;
        for (ConversationModel& row : next.conversations) {
            if (row.slug == slug && row.unreadCount > 0) {
                // row refers into next, so the loop has to end once next has been moved. Rows with
                // no unread messages are passed over, which avoids a state change without effect.
                row = row.copyWith({.unreadCount = 0});
                setData(std::move(next));
                break;
            }
        }
    }
    if (!guarded && conversations_) {
        QCoro::Task<void> marking =
            conversations_->markConversationRead(companyId_, listType(), slug);
        Q_UNUSED(marking);
    }
}

// Sets an absolute count on the painted row and leaves the cache alone. An unknown slug or an
// unchanged count causes no state change: 3 set on a row that has 3 returns early.
void CollectionDetailNotifier::setConversationUnreadBySlug(const QString& slug, int count) {
    if (slug.isEmpty() || !state().hasValue()) {
        return;
    }
    CollectionWithChats next = state().value();
    for (ConversationModel& row : next.conversations) {
        if (row.slug == slug) {
            if (row.unreadCount == count) {
                return;
            }
            row = row.copyWith({.unreadCount = count});
            setData(std::move(next));
            return;
        }
    }
}

// The QString key is the collection id that the constructor takes, so each open collection has its
// own notifier, generation and timer.
const AsyncNotifierProviderFamily<CollectionDetailNotifier, QString>
    collectionDetailNotifierProvider({.name = "collectionDetail", .autoDispose = true});
