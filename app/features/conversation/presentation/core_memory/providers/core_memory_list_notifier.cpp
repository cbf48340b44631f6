/*
 * Loads, refreshes, pages and deletes the memories of one list, described by its config, and keeps
 * a local cache beside the server's data. A first load shows cached rows when there are any and
 * asks for a socket check; without them it fetches page one. A check result, from the socket or
 * over HTTP, ends in applyCheckResult, which pulls the changes into the cache and shows the list
 * from there. Two members order this work: busy_ keeps load and loadMore from overlapping, and
 * generation_ is raised by each new load or refresh so that an older one stops after its next
 * wait. Code after a wait tests its lifetime token before touching the notifier.
 */
#include "features/conversation/presentation/core_memory/providers/core_memory_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/check/core_memory_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/types/json_fields.h"
#include "features/conversation/data/models/core_memory_check_response_model.h"
#include "features/conversation/domain/repositories/core_memory_repository.h"
#include "features/conversation/domain/usecases/delete_core_memory_use_case.h"
#include "features/conversation/domain/usecases/get_core_memories_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

void logLine(const QString& line) {
    devLogAs<CoreMemoryListNotifier>(QStringLiteral("CoreMemoryListNotifier: ") + line);
}

std::optional<QDateTime> cursorTime(const QString& cursor) {
    return json_fields::parseIsoDateTime(cursor);
}

// Cache writes the list does not wait for; their failures are the data source's to log.
QCoro::Task<void> reconcileDetached(std::shared_ptr<CoreMemoryRepository> repository,
                                    QString companyId, QString listKind, bool complete,
                                    QList<CoreMemoryModel> items) {
    // The parameters are values and a shared pointer, so the writes can finish after the notifier
    // that started them is gone.
    QCoro::Task<void> reconciling =
        repository->reconcileCachedCoreMemories(companyId, complete, listKind, std::move(items));
    co_await std::move(reconciling);
    // The next delta starts from the newest cached row.
    QCoro::Task<void> clearing = repository->clearCoreMemorySince(companyId, listKind);
    co_await std::move(clearing);
}

QCoro::Task<void> cacheDetached(std::shared_ptr<CoreMemoryRepository> repository, QString companyId,
                                QString listKind, QList<CoreMemoryModel> items) {
    QCoro::Task<void> caching =
        repository->cacheCoreMemories(companyId, listKind, std::move(items));
    co_await std::move(caching);
}

QCoro::Task<void> deleteCachedDetached(std::shared_ptr<CoreMemoryRepository> repository,
                                       QString companyId, QString memoryId, QString listKind) {
    QCoro::Task<void> deleting = repository->deleteCachedCoreMemory(companyId, memoryId, listKind);
    co_await std::move(deleting);
}

} // namespace

// Copies the state and applies the fields the change sets. An unset field means "leave as is", so
// emptying an optional one, such as error, needs its separate clear flag.
CoreMemoryListState CoreMemoryListState::copyWith(const CoreMemoryListChange& change) const {
    CoreMemoryListState next = *this;
    applyChange(next.memories, change.memories);
    applyChange(next.isLoading, change.isLoading);
    applyChange(next.isLoadingMore, change.isLoadingMore);
    applyChange(next.error, change.error, change.clearError);
    applyChange(next.loadMoreError, change.loadMoreError, change.clearLoadMoreError);
    applyChange(next.currentPage, change.currentPage);
    applyChange(next.totalPages, change.totalPages);
    applyChange(next.total, change.total);
    applyChange(next.hasMore, change.hasMore);
    applyChange(next.deletingIds, change.deletingIds);
    applyChange(next.successMessageKey, change.successMessageKey, change.clearSuccessMessage);
    return next;
}

// The feed holds sent items of type memory. The pending list below holds drafts and names no type,
// so it takes every type.
CoreMemoryListConfig CoreMemoryListConfig::feed() {
    return {QStringLiteral("feed"), {QStringLiteral("sent")}, CoreMemoryType::memory};
}

CoreMemoryListConfig CoreMemoryListConfig::pending() {
    return {QStringLiteral("pending"), {QStringLiteral("draft")}, std::nullopt};
}

CoreMemoryListNotifier::CoreMemoryListNotifier(CoreMemoryListConfig config)
    : config_(std::move(config)) {
}

// Watches its dependencies, so a change of company builds the list anew. It returns an empty state
// at once; loading starts from the event loop afterwards.
CoreMemoryListState CoreMemoryListNotifier::build(Ref& ref) {
    getMemories_ = ref.watch(getCoreMemoriesUseCaseProvider);
    deleteMemory_ = ref.watch(deleteCoreMemoryUseCaseProvider);
    repository_ = ref.watch(coreMemoryRepositoryProvider);
    companyId_ = ref.watch(coreMemoryDraftCompanyIdProvider);
    // Held weakly, so this list does not keep the coordinator alive. Once it is gone,
    // requestCheck_ does nothing.
    std::weak_ptr<CoreMemorySocketCheckCoordinator> coordinator =
        ref.read(coreMemorySocketCheckProvider);
    requestCheck_ = [coordinator] {
        if (const auto live = coordinator.lock()) {
            QCoro::Task<void> checking = live->requestCheck();
            Q_UNUSED(checking);
        }
    };
    // A rebuild is a new list: work of the previous one stops at its next check.
    ++generation_;
    // The flags belong to the previous list. A busy_ left set would make the new list's first load
    // return without doing anything.
    busy_ = false;
    recheckAfterLoad_ = false;
    ref.listen(
        coreMemorySocketCheckResultProvider, [this](const std::optional<SocketCheckPost>& post) {
            if (post) {
                applySocketCheckResult(CoreMemoryCheckResponseModel::fromSocketCheck(post->result));
            }
        });
    // After build has returned, so the load's first change has a state to replace.
    const std::uint64_t generation = generation_;
    // The queued call runs the load if the generation is still the one seen here. A rebuild or a
    // recheck that came in between has raised it, and this load is then skipped.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, generation] {
            if (generation == generation_) {
                QCoro::Task<void> loading = load(true);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    return CoreMemoryListState{};
}

// Newest first; equal times are ordered by id, so their order does not change from one sort to the
// next.
bool CoreMemoryListNotifier::compareDesc(const CoreMemory& a, const CoreMemory& b) {
    if (a.createdAt != b.createdAt) {
        return a.createdAt > b.createdAt;
    }
    return a.id < b.id;
}

// Joins two lists by id, the incoming copy replacing the current one in place. [A, B] with [B2,
// C], where B2 has the id of B, gives A, B2, C before sorting. A page that overlaps rows already
// loaded thus adds no duplicates.
QList<CoreMemory> CoreMemoryListNotifier::mergeAndSort(const QList<CoreMemory>& current,
                                                       const QList<CoreMemory>& incoming) {
    QHash<QString, qsizetype> at;
    QList<CoreMemory> merged;
    merged.reserve(current.size() + incoming.size());
    at.reserve(current.size() + incoming.size());
    for (const QList<CoreMemory>* list : {&current, &incoming}) {
        for (const CoreMemory& memory : *list) {
            const auto found = at.constFind(memory.id);
            if (found != at.constEnd()) {
                merged[*found] = memory;
            } else {
                at.insert(memory.id, merged.size());
                merged.append(memory);
            }
        }
    }
    std::sort(merged.begin(), merged.end(), compareDesc);
    return merged;
}

// Tests status and type, for rows from a sync, which can include items that have just left this
// list. filtered tests the type alone.
bool CoreMemoryListNotifier::belongs(const CoreMemory& memory) const {
    if (!config_.statuses.contains(memory.status)) {
        return false;
    }
    return !config_.type || memory.type == coreMemoryTypeWire(*config_.type);
}

QList<CoreMemory> CoreMemoryListNotifier::filtered(const QList<CoreMemoryModel>& rows) const {
    QList<CoreMemory> kept;
    kept.reserve(rows.size());
    const QString wanted = config_.type ? coreMemoryTypeWire(*config_.type) : QString();
    for (const CoreMemoryModel& row : rows) {
        if (!config_.type || row.type == wanted) {
            // Copies the entity part of the model; what the model adds is not kept in the state.
            kept.append(static_cast<const CoreMemory&>(row));
        }
    }
    return kept;
}

QList<CoreMemory> CoreMemoryListNotifier::shown(const QList<CoreMemoryModel>& rows) const {
    QList<CoreMemory> list = filtered(rows);
    std::sort(list.begin(), list.end(), compareDesc);
    return list;
}

// True while the notifier lives and no newer work has started. Callers test the token first,
// because calling a member of a destroyed notifier is not allowed.
bool CoreMemoryListNotifier::current(const LifetimeToken& alive, std::uint64_t generation) const {
    return alive && generation == generation_;
}

std::optional<QString> CoreMemoryListNotifier::typeText() const {
    if (!config_.type) {
        return std::nullopt;
    }
    return coreMemoryTypeWire(*config_.type);
}

// Has two endings. With cached rows it shows them and leaves the catching up to a check; without
// them, or when rows are already in the state, it fetches page one. A call during another load or
// paging returns at once.
QCoro::Task<void> CoreMemoryListNotifier::load(bool refresh) {
    if (busy_) {
        co_return;
    }
    busy_ = true;
    const std::uint64_t generation = ++generation_;
    const LifetimeToken alive = guard();
    // Taken before the first wait, so the coroutine goes on with the repository and company it
    // started with even if a rebuild replaces the members.
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    const QString companyId = companyId_;
    bool showedCache = false;
    if (state().memories.isEmpty()) {
        QCoro::Task<QList<CoreMemoryModel>> reading =
            repository->getCachedCoreMemories(companyId, config_.listKind);
        const QList<CoreMemoryModel> rows = co_await std::move(reading);
        if (!alive || !current(alive, generation)) {
            if (alive) {
                busy_ = false;
            }
            co_return;
        }
        const QList<CoreMemory> cached = shown(rows);
        if (!cached.isEmpty()) {
            QCoro::Task<int> counting =
                repository->getCachedCoreMemoryCount(companyId, config_.listKind);
            const int count = co_await std::move(counting);
            if (!alive || !current(alive, generation)) {
                if (alive) {
                    busy_ = false;
                }
                co_return;
            }
            // Until the server answers, the cache's row count stands in for the total, and a full
            // page of rows is taken as a sign that there may be more.
            setState(state().copyWith({.memories = cached,
                                       .isLoading = false,
                                       .currentPage = 1,
                                       .total = count,
                                       .hasMore = cached.size() >= kPageSize}));
            showedCache = true;
        }
    }
    // The cached rows are already on screen, so no page is fetched here. busy_ is released before
    // the check is requested, since applySocketCheckResult ignores results while it is set. A
    // recheck noted during the load is dropped because this check does the same job.
    if (showedCache) {
        setState(state().copyWith({.clearLoadMoreError = true}));
        busy_ = false;
        recheckAfterLoad_ = false;
        // The catch-up comes back through applySocketCheckResult or recheck.
        if (requestCheck_) {
            requestCheck_();
        }
        co_return;
    }
    CoreMemoryListChange starting{
        .isLoading = true, .clearError = true, .clearLoadMoreError = true};
    // A refresh empties the list first, so fullReload finds no rows if it fails and puts the error
    // into the state.
    if (refresh) {
        starting.memories = QList<CoreMemory>();
        starting.currentPage = 0;
    }
    setState(state().copyWith(starting));
    QCoro::Task<void> reloading = fullReload(generation);
    co_await std::move(reloading);
    if (alive) {
        busy_ = false;
        // Reads and resets the note in one step, then runs the recheck that came in during this
        // load. busy_ is cleared before it, or the recheck could put itself off again.
        if (std::exchange(recheckAfterLoad_, false)) {
            QCoro::Task<void> rechecking = recheck();
            Q_UNUSED(rechecking);
        }
    }
}

// Fetches page one and replaces the whole list. The caller passes the generation it raised; if
// newer work has started by the time the answer arrives, the answer is dropped. busy_ is left to
// the caller.
QCoro::Task<void> CoreMemoryListNotifier::fullReload(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetCoreMemoriesUseCase> getMemories = getMemories_;
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    const QString companyId = companyId_;
    QCoro::Task<Result<PaginatedCoreMemories>> fetching =
        getMemories->call(config_.statuses, typeText(), 1, kPageSize);
    const Result<PaginatedCoreMemories> result = co_await std::move(fetching);
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        logLine(QStringLiteral("load error - ") + failure->message);
        CoreMemoryListChange change{.isLoading = false};
        // The error reaches the state when there is nothing to show. With rows on screen the
        // failure is logged and the rows stay.
        if (state().memories.isEmpty()) {
            change.error = failure->message;
        } else {
            change.clearError = true;
        }
        setState(state().copyWith(change));
        co_return;
    }
    const PaginatedCoreMemories& page = result.success()->data;
    setState(state().copyWith({.memories = shown(page.memories),
                               .isLoading = false,
                               .currentPage = int(page.meta.currentPage),
                               .totalPages = int(page.meta.lastPage),
                               .total = int(page.meta.total),
                               .hasMore = page.hasNext()}));
    // When there is no next page, this page is the complete list, and the cache is told so.
    // Otherwise it holds just the first part.
    QCoro::Task<void> reconciling =
        reconcileDetached(repository, companyId, config_.listKind, !page.hasNext(), page.memories);
    Q_UNUSED(reconciling);
}

// Drops the result while a load or paging runs. Otherwise it raises the generation, which stops an
// earlier refresh that is still waiting.
void CoreMemoryListNotifier::applySocketCheckResult(const CoreMemoryCheckResult& result) {
    if (busy_ || state().isLoading) {
        return;
    }
    const std::uint64_t generation = ++generation_;
    QCoro::Task<void> applying = applySocketCheck(result, generation);
    Q_UNUSED(applying);
}

// The result is a copy, as the caller's object may be gone after the first wait. Exceptions are
// caught and logged here because the task is dropped by the caller and nobody would receive them.
QCoro::Task<void> CoreMemoryListNotifier::applySocketCheck(CoreMemoryCheckResult result,
                                                           std::uint64_t generation) {
    const LifetimeToken alive = guard();
    try {
        QCoro::Task<std::optional<QString>> reading =
            repository_->getCachedCoreMemorySince(companyId_, config_.listKind);
        const std::optional<QString> cursor = co_await std::move(reading);
        if (!alive || !current(alive, generation)) {
            co_return;
        }
        if (!cursor) {
            // Without a cursor there is no point to sync from, so the choice is a full reload or
            // nothing. It reloads on a reset, on needToSync true, or when needToSync is absent but
            // a latest time is given; needToSync false without a reset does nothing.
            const bool reload = result.reset || (result.needToSync && *result.needToSync) ||
                                (!result.needToSync && result.latestUpdatedAt.has_value());
            if (reload) {
                QCoro::Task<void> reloading = fullReload(generation);
                co_await std::move(reloading);
            }
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(result, generation, *cursor);
        co_await std::move(applying);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("socket check apply failed - ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> CoreMemoryListNotifier::recheck() {
    if (busy_ && state().memories.isEmpty()) {
        // A recheck overtaking the first load would drop the cached rows it is reading and
        // leave the list empty; it runs once that load is done instead.
        recheckAfterLoad_ = true;
        co_return;
    }
    // Reached with rows on screen even while paging runs, since the test above puts off just the
    // empty list's first load.
    const std::uint64_t generation = ++generation_;
    QCoro::Task<void> refreshing = deltaRefresh(generation);
    co_await std::move(refreshing);
}

// The HTTP way to the same end as applySocketCheck: read the cursor, ask the server whether
// anything changed since, then hand over to applyCheckResult. Without a cursor it reloads fully. A
// failed check leaves the list as it is and sets no error.
QCoro::Task<void> CoreMemoryListNotifier::deltaRefresh(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    try {
        const std::shared_ptr<CoreMemoryRepository> repository = repository_;
        QCoro::Task<std::optional<QString>> reading =
            repository->getCachedCoreMemorySince(companyId_, config_.listKind);
        const std::optional<QString> cursor = co_await std::move(reading);
        if (!alive || !current(alive, generation)) {
            co_return;
        }
        if (!cursor) {
            QCoro::Task<void> reloading = fullReload(generation);
            co_await std::move(reloading);
            co_return;
        }
        QCoro::Task<Result<CoreMemoryCheckResult>> checking =
            repository->checkCoreMemories(cursorTime(*cursor));
        const Result<CoreMemoryCheckResult> check = co_await std::move(checking);
        if (!alive || !current(alive, generation) || !check.success()) {
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(check.success()->data, generation, *cursor);
        co_await std::move(applying);
    } catch (const std::exception& error) {
        logLine(QStringLiteral("delta refresh failed - ") + QString::fromUtf8(error.what()));
    }
}

// Both check paths meet here. It syncs from the cursor, writes the changes to the cache and then
// rebuilds the state from the cache, so the two hold the same rows.
QCoro::Task<void> CoreMemoryListNotifier::applyCheckResult(CoreMemoryCheckResult result,
                                                           std::uint64_t generation,
                                                           QString cursor) {
    if (result.reset) {
        QCoro::Task<void> reloading = fullReload(generation);
        co_await std::move(reloading);
        co_return;
    }
    // Nothing newer than the cursor means no sync request and no state change.
    if (!result.hasChangesSince(cursorTime(cursor))) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    const QString companyId = companyId_;
    const QString listKind = config_.listKind;
    QCoro::Task<Result<CoreMemorySyncResult>> syncing =
        repository->syncCoreMemories(cursor, config_.statuses, typeText());
    const Result<CoreMemorySyncResult> synced = co_await std::move(syncing);
    if (!alive || !current(alive, generation) || !synced.success()) {
        co_return;
    }
    const CoreMemorySyncResult& delta = synced.success()->data;
    // The sync answer can ask for a reset too, even when the check before it did not; the changes
    // it carries are then ignored in favour of page one.
    if (delta.reset) {
        QCoro::Task<void> reloading = fullReload(generation);
        co_await std::move(reloading);
        co_return;
    }
    QList<CoreMemoryModel> kept;
    // An item that left the list (a draft sent on schedule or from another device) goes from
    // its cache like a deleted one; otherwise it would stay until a full reload.
    QStringList gone = delta.deletedIds;
    for (const CoreMemoryModel& item : delta.items) {
        // In the pending list, a draft that has since been sent comes back with status "sent": it
        // does not belong, so its id joins the deleted ones. Items without an id cannot be removed
        // by id and are passed over.
        if (belongs(item)) {
            kept.append(item);
        } else if (!item.id.isEmpty()) {
            gone.append(item.id);
        }
    }
    // The server's total moves by what the delta changes in the cache; the cache may hold only
    // the pages read so far, so its own count is no total.
    QCoro::Task<int> countingBefore = repository->getCachedCoreMemoryCount(companyId, listKind);
    const int countBefore = co_await std::move(countingBefore);
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    // Between these writes the generation is not tested, so a delta that has begun to reach the
    // cache is written completely even if newer work starts meanwhile.
    for (const QString& id : std::as_const(gone)) {
        QCoro::Task<void> deleting = repository->deleteCachedCoreMemory(companyId, id, listKind);
        co_await std::move(deleting);
    }
    if (!kept.isEmpty()) {
        QCoro::Task<void> caching = repository->cacheCoreMemories(companyId, listKind, kept);
        co_await std::move(caching);
    }
    // Stored after the rows. If the work ends before this point, the old cursor remains and the
    // next sync asks for the same changes again.
    if (delta.newestUpdatedAt) {
        QCoro::Task<void> storing =
            repository->persistCoreMemorySince(companyId, listKind, *delta.newestUpdatedAt);
        co_await std::move(storing);
    }
    QCoro::Task<QList<CoreMemoryModel>> reading =
        repository->getCachedCoreMemories(companyId, listKind);
    const QList<CoreMemoryModel> rows = co_await std::move(reading);
    QCoro::Task<int> counting = repository->getCachedCoreMemoryCount(companyId, listKind);
    const int count = co_await std::move(counting);
    if (!alive || !current(alive, generation)) {
        co_return;
    }
    const QList<CoreMemory> list = shown(rows);
    // With a total of 50 and a cache going from 20 to 21 rows, the new total is 50 + 21 - 20 = 51;
    // going down to 19 it is 49. The larger value is taken, so the total is never below the number
    // of cached rows.
    const int total = std::max(count, state().total + count - countBefore);
    // Paging starts over at page 1, so the next loadMore asks for page 2. Rows of it that the
    // cache already supplied are merged by id.
    setState(state().copyWith(
        {.memories = list, .currentPage = 1, .total = total, .hasMore = rows.size() >= kPageSize}));
}

QCoro::Task<void> CoreMemoryListNotifier::loadMore() {
    const CoreMemoryListState& now = state();
    // A failed page blocks further paging until loadMoreError is cleared, so scrolling near the
    // end does not repeat a failing request. retryLoadMore and a new load clear it.
    if (busy_ || !now.hasMore || now.isLoading || now.loadMoreError) {
        co_return;
    }
    busy_ = true;
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetCoreMemoriesUseCase> getMemories = getMemories_;
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    const QString companyId = companyId_;
    setState(state().copyWith({.isLoadingMore = true}));
    QCoro::Task<Result<PaginatedCoreMemories>> fetching =
        getMemories->call(config_.statuses, typeText(), state().currentPage + 1, kPageSize);
    const Result<PaginatedCoreMemories> result = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        logLine(QStringLiteral("loadMore error - ") + failure->message);
        setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
    } else {
        const PaginatedCoreMemories& page = result.success()->data;
        // The rows are merged into the state as it is after the wait, not as it was at the start,
        // so a memory deleted meanwhile does not come back from an old copy. Page numbers and
        // total are taken from the server's answer.
        setState(
            state().copyWith({.memories = mergeAndSort(state().memories, filtered(page.memories)),
                              .isLoadingMore = false,
                              .currentPage = int(page.meta.currentPage),
                              .totalPages = int(page.meta.lastPage),
                              .total = int(page.meta.total),
                              .hasMore = page.hasNext()}));
        QCoro::Task<void> caching =
            cacheDetached(repository, companyId, config_.listKind, page.memories);
        Q_UNUSED(caching);
    }
    busy_ = false;
}

QCoro::Task<void> CoreMemoryListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // Has to come first, because loadMore returns at once while the error is set.
    setState(state().copyWith({.clearLoadMoreError = true}));
    QCoro::Task<void> loading = loadMore();
    co_await std::move(loading);
}

// Removes the row after the server has confirmed, and until then marks it in deletingIds. It does
// not use busy_, so several memories can be deleted at once; a second call for the same id is
// ignored.
QCoro::Task<void> CoreMemoryListNotifier::deleteMemory(QString id) {
    if (state().deletingIds.contains(id)) {
        co_return;
    }
    QSet<QString> deleting = state().deletingIds;
    deleting.insert(id);
    setState(state().copyWith({.deletingIds = deleting, .clearError = true}));
    const LifetimeToken alive = guard();
    const std::shared_ptr<DeleteCoreMemoryUseCase> deleteMemory = deleteMemory_;
    const std::shared_ptr<CoreMemoryRepository> repository = repository_;
    const QString companyId = companyId_;
    QCoro::Task<Result<QString>> calling = deleteMemory->call(id);
    const Result<QString> result = co_await std::move(calling);
    if (!alive) {
        co_return;
    }
    // Read again after the wait, because other deletes may have started or ended. If a and b are
    // being deleted and a finishes, b stays marked.
    QSet<QString> remaining = state().deletingIds;
    remaining.remove(id);
    if (const Failure* failure = result.failure()) {
        logLine(QStringLiteral("delete error - ") + failure->message);
        // The memory stays in the list and loses its mark, so it can be deleted again after the
        // error.
        setState(state().copyWith({.error = failure->message, .deletingIds = remaining}));
        co_return;
    }
    QList<CoreMemory> memories = state().memories;
    memories.removeIf([&id](const CoreMemory& memory) { return memory.id == id; });
    QString key = result.success()->data;
    // An answer without a message key still has to lead to a success message, so a fixed key takes
    // its place.
    if (key.isEmpty()) {
        key = QStringLiteral("memory_deleted_successfully");
    }
    setState(state().copyWith({.memories = memories,
                               .total = std::max(0, state().total - 1),
                               .deletingIds = remaining,
                               .successMessageKey = key}));
    QCoro::Task<void> uncaching = deleteCachedDetached(repository, companyId, id, config_.listKind);
    Q_UNUSED(uncaching);
}

// The state is replaced only if there is a message to remove, so a repeated call causes no further
// change; clearError works the same way.
void CoreMemoryListNotifier::consumeSuccessMessage() {
    if (state().successMessageKey) {
        setState(state().copyWith({.clearSuccessMessage = true}));
    }
}

void CoreMemoryListNotifier::clearError() {
    if (state().error) {
        setState(state().copyWith({.clearError = true}));
    }
}
