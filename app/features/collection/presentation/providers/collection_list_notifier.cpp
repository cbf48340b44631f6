/*
 * Keeps the list of collections in step between the screen, the local cache and the server.
 * Building paints cached rows and asks for a check, or loads everything from the server when the
 * cache is empty. A check reply then ends in nothing, a full reload, or a drain of delta pages
 * that writes rows first, the cursor second and the state last. generation_ lets a newer run or a
 * rebuild retire an older one, and lifetime tokens cover coroutines that outlast the notifier.
 * Single-row changes are painted at once, but wait in pendingSocketRows_ while a full reload runs,
 * so its result cannot lose them.
 */
#include "features/collection/presentation/providers/collection_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/check/collection_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/types/api_message_exception.h"
#include "core/types/delta_cursor.h"
#include "core/types/json_fields.h"
#include "features/collection/domain/repositories/collection_repository.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QHash>

#include <utility>

namespace {

void collectionListLog(const QString& line) {
    devLogAs<CollectionListNotifier>(line);
}

// Fields the reply lacks stay unset instead of becoming an invalid date or an empty string,
// because later tests ask whether latestUpdatedAt is present at all.
CollectionCheckResult collectionCheckOf(const SocketCheckResult& reply) {
    CollectionCheckResult answer;
    if (reply.latestUpdatedAt.isValid()) {
        answer.latestUpdatedAt = reply.latestUpdatedAt;
    }
    if (!reply.latestUpdatedAtRaw.isEmpty()) {
        answer.latestUpdatedAtRaw = reply.latestUpdatedAtRaw;
    }
    answer.reset = reply.reset;
    answer.needToSync = reply.needToSync;
    return answer;
}

} // namespace

// Returns nothing for an empty list or one where no row has a date. Equal times are settled by the
// larger id, so the pick does not depend on row order: a and b both at 10:00 UTC give b either way
// round. The tie-break applies only when both dates share a time spec; otherwise the earlier row
// in the list stays.
std::optional<Collection> newestCollection(const QList<Collection>& rows) {
    std::optional<Collection> newest;
    for (const Collection& row : rows) {
        if (!row.updatedAt) {
            continue;
        }
        if (!newest || *row.updatedAt > *newest->updatedAt ||
            (*row.updatedAt == *newest->updatedAt &&
             row.updatedAt->timeSpec() == newest->updatedAt->timeSpec() && row.id > newest->id)) {
            newest = row;
        }
    }
    return newest;
}

// The cursor takes the raw text, not the parsed date. A row with updatedAt but no updatedAtRaw
// therefore yields no cursor, even if newestCollection picked it.
std::optional<CollectionCursor> collectionMark(const Collection& collection) {
    if (!collection.updatedAtRaw) {
        return std::nullopt;
    }
    return CollectionCursor{*collection.updatedAtRaw, collection.id};
}

// Being a member function, this must not be called on a notifier that has gone. Coroutines test
// the token first and rely on short-circuiting, as in "alive && isCurrent(...)".
bool CollectionListNotifier::isCurrent(const LifetimeToken& alive, std::uint64_t generation) const {
    return alive && generation == generation_;
}

// Gives an empty list when there is no value yet, so a caller that must tell "no list" from "empty
// list" has to test state().hasValue() itself.
QList<Collection> CollectionListNotifier::shown() const {
    return state().hasValue() ? state().value().collections : QList<Collection>();
}

void CollectionListNotifier::show(QList<Collection> rows) {
    setData(CollectionRows{std::move(rows)});
}

QCoro::Task<CollectionRows> CollectionListNotifier::build(Ref& ref) {
    // Retires runs left from the previous build: they compare their own number with this one after
    // each await and give up.
    ++generation_;
    companyId_ = ref.watch(collectionCompanyIdProvider);
    repository_ = ref.watch(collectionRepositoryProvider);
    conversations_ = ref.watch(conversationRepositoryProvider);
    isReloading_ = false;
    pendingSocketRows_.clear();
    ref.listen(
        collectionSocketCheckResultProvider, [this](const std::optional<SocketCheckPost>& post) {
            if (post) {
                // A QCoro task starts running when called and carries on after its handle is
                // dropped, so the listener does not wait. Errors are caught inside
                // applySocketCheckResult, since nobody here would see them.
                QCoro::Task<void> gating = applySocketCheckResult(collectionCheckOf(post->result));
                Q_UNUSED(gating);
            }
        });
    const std::shared_ptr<CollectionSocketCheckCoordinator> coordinator =
        ref.read(collectionSocketCheckProvider);
    // The local copy keeps the repository alive across the await, even if the member is replaced
    // meanwhile.
    const std::shared_ptr<CollectionRepository> repository = repository_;
    QCoro::Task<QList<Collection>> reading = repository->getCachedCollections(companyId_);
    QList<Collection> cached = co_await std::move(reading);
    // With nothing cached there is nothing to paint, so build waits for the server, and a failed
    // load leaves as an exception from build.
    if (cached.isEmpty()) {
        QCoro::Task<QList<Collection>> reloading = fullReload();
        // Named first: GCC 12 mishandles a co_await inside a braced temporary.
        QList<Collection> reloaded = co_await std::move(reloading);
        co_return CollectionRows{std::move(reloaded)};
    }
    // Not awaited, so the cached rows can be painted without waiting for the network.
    QCoro::Task<void> checking = coordinator->requestCheck();
    Q_UNUSED(checking);
    co_return CollectionRows{std::move(cached)};
}

// Fetches the full list, brings cache and cursor in line with it, then folds in changes that
// arrived meanwhile. It returns the rows and leaves painting to the caller. isReloading_ must be
// lowered on every way out while the notifier lives, or afterChange would go on queueing rows that
// nobody merges.
QCoro::Task<QList<Collection>> CollectionListNotifier::fullReload() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CollectionRepository> repository = repository_;
    // Taken before the first await: later steps still write to the cache when the notifier has
    // gone, and may not read its members then.
    const QString companyId = companyId_;
    isReloading_ = true;
    try {
        QCoro::Task<Result<QList<Collection>>> loading = repository->getCollections();
        const Result<QList<Collection>> result = co_await std::move(loading);
        if (const Failure* failure = result.failure()) {
            if (alive) {
                isReloading_ = false;
            }
            // Turns the failure result into an exception, so build, refresh and reloadInto get
            // errors from the server and from the cache in the same way.
            throw ApiMessageException(failure->message);
        }
        const QList<Collection>& rows = result.success()->data;
        // Deleted rows are left out of the cache but still count for the cursor below. With A at
        // 09:00 and a deleted B at 10:00, the cache holds A and the cursor stands at B, 10:00;
        // taken from the visible rows alone it would stand at 09:00 and the next sync would start
        // before the deletion.
        QList<Collection> visible;
        for (const Collection& row : rows) {
            if (!row.isDeleted) {
                visible.append(row);
            }
        }
        QCoro::Task<void> reconciling = repository->reconcileCachedCollections(visible, companyId);
        co_await std::move(reconciling);
        // The cache now holds these rows, so their cursor is stored even when the notifier
        // went meanwhile; nothing of it is touched for that.
        QCoro::Task<void> bootstrapping = bootstrapCursor(repository, companyId, rows);
        co_await std::move(bootstrapping);
        if (!alive) {
            co_return visible;
        }
        QCoro::Task<QList<Collection>> merging = mergePendingSocketRows(std::move(visible));
        co_return co_await std::move(merging);
    } catch (...) {
        if (alive) {
            isReloading_ = false;
        }
        throw;
    }
}

// Gets all it needs as parameters, so it can run to its end after the notifier has gone.
QCoro::Task<void>
CollectionListNotifier::bootstrapCursor(std::shared_ptr<CollectionRepository> repository,
                                        QString companyId, QList<Collection> rows) {
    const std::optional<Collection> newest = newestCollection(rows);
    const std::optional<CollectionCursor> mark =
        newest ? collectionMark(*newest) : std::optional<CollectionCursor>();
    // An empty list, or one without usable dates, clears the cursor. The next delta run then finds
    // none and does a full reload, where an old cursor would describe rows that are no longer
    // cached.
    if (!mark) {
        QCoro::Task<void> clearing = repository->clearCollectionsCursor(companyId);
        co_await std::move(clearing);
        co_return;
    }
    QCoro::Task<void> storing = repository->setCollectionsCursor(companyId, *mark);
    co_await std::move(storing);
}

// Lays the queued changes over the server rows: known ids are replaced in place, unknown ones go
// to the front in order of arrival. Server [A, B, C] with queue [B1, D, B2] gives [D, A, B2, C],
// as the last change to an id wins.
QCoro::Task<QList<Collection>>
CollectionListNotifier::mergePendingSocketRows(QList<Collection> server) {
    if (pendingSocketRows_.isEmpty()) {
        isReloading_ = false;
        co_return server;
    }
    // Emptying the queue and lowering the flag happen together, before any await. A change that
    // arrives during the cache write below then takes the direct path in afterChange and is not
    // stranded in a queue already read.
    const QList<Collection> queue = std::exchange(pendingSocketRows_, {});
    isReloading_ = false;
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString companyId = companyId_;

    QStringList order;
    QHash<QString, Collection> index;
    for (const Collection& queued : queue) {
        if (!index.contains(queued.id)) {
            order.append(queued.id);
        }
        index.insert(queued.id, queued);
    }
    QList<Collection> walked;
    walked.reserve(server.size());
    for (const Collection& row : server) {
        const auto found = index.find(row.id);
        if (found != index.end()) {
            walked.append(*found);
            // Taking matched rows out leaves in the index just the ones the server list lacks,
            // which the last loop puts in front.
            index.erase(found);
        } else {
            walked.append(row);
        }
    }
    const LifetimeToken alive = guard();
    QCoro::Task<void> caching = repository->cacheCollections(queue, companyId);
    co_await std::move(caching);
    if (alive) {
        for (const Collection& queued : queue) {
            // bootstrapCursor has already run in fullReload, so there is normally a stored cursor
            // to compare with; without one these calls do nothing.
            QCoro::Task<void> advancing = advanceCursorIfNewer(queued);
            Q_UNUSED(advancing);
        }
    }
    QList<Collection> merged;
    for (const QString& id : order) {
        if (const auto left = index.constFind(id); left != index.constEnd()) {
            merged.append(*left);
        }
    }
    merged.append(walked);
    co_return merged;
}

// Moves the stored cursor forward and never back, so a late or repeated change to an old row does
// no harm.
QCoro::Task<void> CollectionListNotifier::advanceCursorIfNewer(Collection collection) {
    const std::optional<CollectionCursor> mark = collectionMark(collection);
    if (!mark) {
        co_return;
    }
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString companyId = companyId_;
    try {
        QCoro::Task<std::optional<CollectionCursor>> reading =
            repository->getCollectionsCursor(companyId);
        const std::optional<CollectionCursor> stored = co_await std::move(reading);
        // A single row must not create the first cursor: that would claim everything older had
        // been synced. Left absent, it makes the next delta run load the whole list.
        if (!stored) {
            co_return;
        }
        if (DeltaCursor::isNewer(mark->sinceId, mark->updatedSince, stored->sinceId,
                                 stored->updatedSince)) {
            QCoro::Task<void> storing = repository->setCollectionsCursor(companyId, *mark);
            co_await std::move(storing);
        }
    } catch (...) {
        // Callers drop the task, so the error ends here. The cursor then stays where it was, and a
        // later sync starts from that older point.
        collectionListLog(QStringLiteral("advance cursor failed for ") + collection.id +
                          QStringLiteral(": ") + exceptionText(std::current_exception()));
    }
}

// The generation guards the painting alone. A run overtaken during the load has still updated
// cache and cursor through fullReload.
QCoro::Task<void> CollectionListNotifier::reloadInto(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    QCoro::Task<QList<Collection>> reloading = fullReload();
    QList<Collection> rows = co_await std::move(reloading);
    if (alive && isCurrent(alive, generation)) {
        show(std::move(rows));
    }
}

QCoro::Task<void> CollectionListNotifier::syncFromSocket() {
    // Raising the number makes a drain already under way stop at its next check, so two drains do
    // not both go on moving the cursor.
    const std::uint64_t generation = ++generation_;
    QCoro::Task<void> refreshing = deltaRefresh(generation);
    co_await std::move(refreshing);
}

// Asks the server over HTTP whether anything changed since the stored cursor, then hands the
// answer to applyCheckResult. Each await is followed by a fresh test, as the notifier may have
// gone or a newer run may have begun. A failed check simply ends the run and the painted rows
// stay.
QCoro::Task<void> CollectionListNotifier::deltaRefresh(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString companyId = companyId_;
    try {
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        QCoro::Task<std::optional<CollectionCursor>> reading =
            repository->getCollectionsCursor(companyId);
        const std::optional<CollectionCursor> cursor = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        // Without a cursor there is no point to count changes from, so the whole list is loaded.
        if (!cursor) {
            QCoro::Task<void> reloading = reloadInto(generation);
            co_await std::move(reloading);
            co_return;
        }
        QCoro::Task<Result<CollectionCheckResult>> checking =
            repository->checkCollections(cursor->updatedSince);
        const Result<CollectionCheckResult> answer = co_await std::move(checking);
        if (!alive || !isCurrent(alive, generation) || answer.isFailure()) {
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(answer.success()->data, *cursor, generation);
        co_await std::move(applying);
    } catch (...) {
        collectionListLog(QStringLiteral("delta refresh failed: ") +
                          exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> CollectionListNotifier::applySocketCheckResult(CollectionCheckResult answer) {
    // Replies that come before the first value or during a refresh are dropped, as that load
    // brings the full list anyway. This is tested before the generation is raised, so a dropped
    // reply does not retire a running one.
    if (!state().hasValue() || state().isLoading()) {
        co_return;
    }
    const std::uint64_t generation = ++generation_;
    try {
        QCoro::Task<void> applying = applySocketResult(std::move(answer), generation);
        co_await std::move(applying);
    } catch (...) {
        collectionListLog(QStringLiteral("list socket gate failed — keeping painted rows: ") +
                          exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> CollectionListNotifier::applySocketResult(CollectionCheckResult answer,
                                                            std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CollectionRepository> repository = repository_;
    QCoro::Task<std::optional<CollectionCursor>> reading =
        repository->getCollectionsCursor(companyId_);
    const std::optional<CollectionCursor> cursor = co_await std::move(reading);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (!cursor) {
        // With no cursor to compare against, the reply alone decides. A reset or needToSync true
        // reloads; needToSync false without a reset does nothing; needToSync unset reloads only if
        // the reply names a latest time.
        const bool changed = answer.reset || answer.needToSync.value_or(false) ||
                             (!answer.needToSync && answer.latestUpdatedAt);
        if (changed) {
            QCoro::Task<void> reloading = reloadInto(generation);
            co_await std::move(reloading);
        }
        co_return;
    }
    QCoro::Task<void> applying = applyCheckResult(std::move(answer), *cursor, generation);
    co_await std::move(applying);
}

// Drains delta pages from the given cursor until the server has no more, then repaints from the
// cache. The cursor is stored after every page that yields one, so a drain cut short resumes there
// and not at the beginning.
QCoro::Task<void> CollectionListNotifier::applyCheckResult(CollectionCheckResult answer,
                                                           CollectionCursor cursor,
                                                           std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const QString companyId = companyId_;
    // On a reset the cursor is of no use, so the list is loaded afresh; the same applies when a
    // later page reports one.
    if (answer.reset) {
        QCoro::Task<void> reloading = reloadInto(generation);
        co_await std::move(reloading);
        co_return;
    }
    if (!answer.hasChangesSince(json_fields::parseIsoDateTime(cursor.updatedSince))) {
        co_return;
    }
    QString since = cursor.updatedSince;
    QString sinceId = cursor.sinceId;
    int pages = 0;
    bool anyRows = false;
    bool drained = false;
    // The last cursor stored by this drain; unset means that no page has moved it so far.
    std::optional<CollectionCursor> highWater;
    for (;;) {
        QCoro::Task<Result<CollectionSyncResult>> fetching =
            repository->syncCollections(sinceId, since);
        const Result<CollectionSyncResult> fetched = co_await std::move(fetching);
        if (!alive || !isCurrent(alive, generation) || fetched.isFailure()) {
            co_return;
        }
        const CollectionSyncResult& page = fetched.success()->data;
        if (page.reset) {
            QCoro::Task<void> reloading = reloadInto(generation);
            co_await std::move(reloading);
            co_return;
        }
        anyRows = anyRows || !page.rows.isEmpty();
        QList<Collection> changed;
        for (const Collection& row : page.rows) {
            if (row.isDeleted) {
                // Deleted rows are evicted one at a time, together with their cached
                // conversations, while the rest are collected for a single write.
                QCoro::Task<void> evicting = evictCollectionCaches(row.id);
                co_await std::move(evicting);
                // Evicting the next deleted row goes through this notifier again.
                if (!alive) {
                    co_return;
                }
            } else {
                changed.append(row);
            }
        }
        if (!changed.isEmpty()) {
            // Rows go in before the cursor moves. If this write throws, the old cursor remains and
            // the page is fetched again next time; the other order would skip it.
            QCoro::Task<void> writing = repository->upsertDeltaPage(changed, companyId);
            co_await std::move(writing);
        }
        std::optional<CollectionCursor> mark;
        // The server's own next cursor comes first. Without a complete one, the newest row of the
        // page serves, deleted rows included, so a page holding only deletions still moves the
        // cursor. A page with neither falls back to the previous page's mark.
        if (page.nextSince && page.nextSinceId) {
            mark = CollectionCursor{*page.nextSince, *page.nextSinceId};
        } else if (const std::optional<Collection> newest = newestCollection(page.rows)) {
            mark = collectionMark(*newest);
        }
        if (!mark) {
            mark = highWater;
        }
        if (mark) {
            QCoro::Task<void> storing = repository->setCollectionsCursor(companyId, *mark);
            co_await std::move(storing);
            if (!alive || !isCurrent(alive, generation)) {
                co_return;
            }
            highWater = mark;
        }
        ++pages;
        if (!page.hasNext) {
            // Set only when the server says there are no more pages; the other exits stop early
            // and must not count as a finished drain below.
            drained = true;
            break;
        }
        if (!page.nextSince || !page.nextSinceId) {
            collectionListLog(
                QStringLiteral("collection delta: has_next without a next cursor — stopping"));
            break;
        }
        // Asking again with the same pair would fetch the same page, so the loop ends here.
        if (*page.nextSince == since && *page.nextSinceId == sinceId) {
            collectionListLog(
                QStringLiteral("collection delta: cursor did not advance — stopping"));
            break;
        }
        // Bounds the work of one run. The cursor for this page is already stored, so the next run
        // continues after it.
        if (pages >= maxDrainPages) {
            collectionListLog(
                QStringLiteral("collection delta: page cap reached — resuming on the next gate"));
            break;
        }
        since = *page.nextSince;
        sinceId = *page.nextSinceId;
    }
    // The check reported changes, yet a complete drain brought no rows and no cursor. Left where
    // it is, the cursor would let the same answer through hasChangesSince again and cause another
    // empty drain, so it moves to the floor when gateFloor gives one.
    if (drained && !anyRows && !highWater) {
        const std::optional<std::pair<QString, QString>> floor = DeltaCursor::gateFloor(
            cursor.updatedSince, cursor.sinceId, answer.latestUpdatedAt, answer.latestUpdatedAtRaw);
        if (floor) {
            collectionListLog(
                QStringLiteral(
                    "collection delta: empty drain — cursor advanced to the gate floor ") +
                floor->first);
            QCoro::Task<void> storing = repository->setCollectionsCursor(
                companyId, CollectionCursor{floor->first, floor->second});
            co_await std::move(storing);
            if (!alive || !isCurrent(alive, generation)) {
                co_return;
            }
        }
    }
    // Paints what the cache holds, not the pages just read, so rows the delta did not mention stay
    // in the list. Early stops come through here too and show the pages already written.
    QCoro::Task<QList<Collection>> reading = repository->getCachedCollections(companyId);
    QList<Collection> cached = co_await std::move(reading);
    if (alive && isCurrent(alive, generation)) {
        show(std::move(cached));
    }
}

// Removes the collection's row, then its cached conversations and their sync cursor. The last two
// belong together: a cursor left without its rows would make a later sync ask only for changes
// after it. Errors are logged and not passed on, so one failed eviction does not stop a drain.
QCoro::Task<void> CollectionListNotifier::evictCollectionCaches(QString collectionId) {
    const std::shared_ptr<CollectionRepository> repository = repository_;
    const std::shared_ptr<ConversationRepository> conversations = conversations_;
    const QString companyId = companyId_;
    const QString listType = collectionListType(collectionId);
    try {
        QCoro::Task<void> deleting = repository->deleteCachedCollection(collectionId, companyId);
        co_await std::move(deleting);
        if (conversations) {
            QCoro::Task<void> dropping =
                conversations->deleteCachedConversationsForList(companyId, listType);
            co_await std::move(dropping);
            QCoro::Task<void> clearing =
                conversations->clearConversationSyncCursor(companyId, listType);
            co_await std::move(clearing);
        }
    } catch (...) {
        collectionListLog(QStringLiteral("evict caches failed for ") + collectionId +
                          QStringLiteral(": ") + exceptionText(std::current_exception()));
    }
}

// Writes the whole painted list without waiting, so the new rows must be shown before this is
// called.
void CollectionListNotifier::cacheCurrent() {
    if (!state().hasValue() || !repository_) {
        return;
    }
    QCoro::Task<void> caching = repository_->cacheCollections(shown(), companyId_);
    Q_UNUSED(caching);
}

// Call this after show(). During a full reload the change is only queued: the reload's result will
// replace the painted list, and mergePendingSocketRows puts the change back and handles its cache
// write and cursor.
void CollectionListNotifier::afterChange(const Collection& changed) {
    if (isReloading_) {
        pendingSocketRows_.append(changed);
        return;
    }
    cacheCurrent();
    QCoro::Task<void> advancing = advanceCursorIfNewer(changed);
    Q_UNUSED(advancing);
}

QCoro::Task<void> CollectionListNotifier::refresh() {
    const LifetimeToken alive = guard();
    // While the state is loading, applySocketCheckResult ignores replies, so they start no drain
    // beside this reload.
    setLoading();
    try {
        QCoro::Task<QList<Collection>> reloading = fullReload();
        QList<Collection> rows = co_await std::move(reloading);
        if (alive) {
            show(std::move(rows));
        }
    } catch (...) {
        if (alive) {
            // The error becomes part of the state and does not leave the coroutine, so a caller
            // need not catch it.
            setError(exceptionText(std::current_exception()), std::current_exception());
        }
    }
}

// The socket may have announced the same collection first, so an id already listed is replaced
// where it stands and not added twice.
void CollectionListNotifier::prependCreated(const Collection& collection) {
    QList<Collection> rows = shown();
    bool replaced = false;
    for (Collection& row : rows) {
        if (row.id == collection.id) {
            row = collection;
            replaced = true;
        }
    }
    if (!replaced) {
        rows.prepend(collection);
    }
    show(std::move(rows));
    afterChange(collection);
}

void CollectionListNotifier::addCollectionFromSocket(const Collection& collection) {
    QList<Collection> rows = shown();
    for (const Collection& row : rows) {
        if (row.id == collection.id) {
            // A known id ends the call before any painting, caching or cursor move; the listed row
            // is kept as it is, unlike in prependCreated.
            return;
        }
    }
    rows.prepend(collection);
    show(std::move(rows));
    afterChange(collection);
}

void CollectionListNotifier::updateCollectionFromSocket(const Collection& collection) {
    if (!state().hasValue()) {
        return;
    }
    QList<Collection> rows = shown();
    for (Collection& row : rows) {
        if (row.id == collection.id) {
            row = collection;
        }
    }
    show(std::move(rows));
    afterChange(collection);
}

// Merges an edit into the listed row. The conversation count is taken from the list, and dates the
// edit lacks are filled from there: an edit without updatedAt on a row dated 09:00 keeps 09:00. If
// the id is not listed, the edit serves as its own base and no painted row changes.
void CollectionListNotifier::updateLocal(const Collection& edited) {
    if (!state().hasValue()) {
        return;
    }
    QList<Collection> rows = shown();
    Collection base = edited;
    for (const Collection& row : rows) {
        if (row.id == edited.id) {
            base = row;
            break;
        }
    }
    Collection merged = edited;
    merged.conversationsCount = base.conversationsCount;
    merged.createdAt = edited.createdAt ? edited.createdAt : base.createdAt;
    merged.updatedAt = edited.updatedAt ? edited.updatedAt : base.updatedAt;
    merged.updatedAtRaw = edited.updatedAtRaw ? edited.updatedAtRaw : base.updatedAtRaw;
    merged.isDeleted = false;
    for (Collection& row : rows) {
        if (row.id == edited.id) {
            row = merged;
        }
    }
    show(std::move(rows));
    afterChange(merged);
}

void CollectionListNotifier::removeLocal(const QString& collectionId) {
    if (state().hasValue()) {
        QList<Collection> rows = shown();
        rows.removeIf([&](const Collection& row) { return row.id == collectionId; });
        show(std::move(rows));
    }
    // Runs even when no list is painted, so the cached row and its conversations go in that case
    // too.
    QCoro::Task<void> evicting = evictCollectionCaches(collectionId);
    Q_UNUSED(evicting);
}

// With autoDispose the notifier can go while its unawaited tasks are still running, which is why
// they test a lifetime token before touching members.
const AsyncNotifierProvider<CollectionListNotifier>
    collectionListNotifierProvider({.name = "collectionListNotifier", .autoDispose = true});
