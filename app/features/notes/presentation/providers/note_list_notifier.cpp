/*
 * Shows a company's notes from the local cache, then asks the server what changed and fetches only
 * that, or the whole first page where a delta will not do. load(), recheck() and
 * applySocketCheckResult() take a new generation_, and a helper whose number is no longer the
 * newest gives up before it changes the state. The paths meet in two places: fullReload() shows
 * the server's page 1, and applyCheckResult() writes the delta to the cache and shows the cache.
 * Only an unfiltered reload or sync writes notes to the cache. loadMore() takes no generation but
 * gives way when another starts.
 */
#include "features/notes/presentation/providers/note_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/types/json_fields.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/models/note_sync_response_model.h"
#include "features/notes/domain/repositories/note_repository.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QMetaObject>
#include <QObject>

#include <map>
#include <utility>

namespace {

// The cursor is stored and sent to syncNotes() as text; only the check and the comparison need it
// as a time.
std::optional<QDateTime> noteCursorTime(const QString& since) {
    return json_fields::parseIsoDateTime(since);
}

// An empty text means no search, so the request gets none instead of an empty string. A single
// blank is not empty and goes through as it is.
std::optional<QString> noteSearchOrNone(const QString& search) {
    return search.isEmpty() ? std::nullopt : std::optional<QString>(search);
}

} // namespace

NoteListState NoteListState::copyWith(const Changes& changes) const {
    NoteListState next = *this;
    applyChange(next.notes, changes.notes);
    applyChange(next.isLoading, changes.isLoading);
    // The outer optional says whether a change was given, the inner one is the new value. To clear
    // the text a caller must pass std::optional<QString>(); a bare std::nullopt would empty the
    // outer one and keep the old text.
    if (changes.error) {
        next.error = *changes.error;
    }
    applyChange(next.currentPage, changes.currentPage);
    applyChange(next.hasMore, changes.hasMore);
    applyChange(next.isLoadingMore, changes.isLoadingMore);
    if (changes.loadMoreError) {
        next.loadMoreError = *changes.loadMoreError;
    }
    if (changes.clearLoadMoreError) {
        next.loadMoreError.reset();
    }
    return next;
}

NoteListState NoteListNotifier::build(Ref& ref) {
    companyId_ = ref.watch(noteCompanyIdProvider);
    repository_ = ref.watch(noteRepositoryProvider);
    // Makes replies to work from before this build stale.
    ++generation_;
    // loadMore() returns without lowering this flag once its lifetime token is dead, so it has to
    // be lowered here or the rebuilt list could not page.
    loadMoreRunning_ = false;

    // Changes from now on only: none of these replays its current value.
    ref.listen(noteSearchQueryProvider, [this] {
        // load() reads both filters itself. When the text goes from "a" to "ab", two loads run,
        // and only the second one's reply is shown.
        QCoro::Task<void> loading = load();
        Q_UNUSED(loading);
    });
    ref.listen(noteSelectedTagIdsProvider, [this] {
        QCoro::Task<void> loading = load();
        Q_UNUSED(loading);
    });
    ref.listen(noteSocketCheckResultProvider, [this](const std::optional<SocketCheckPost>& post) {
        if (post) {
            // The post becomes the same result type that the HTTP check gives, so both sides share
            // applyCheckResult().
            QCoro::Task<void> applying =
                applySocketCheckResult(NoteCheckResponseModel::fromSocketCheck(post->result));
            Q_UNUSED(applying);
        }
    });
    // After build has returned, so that the load has a state to replace; the build's
    // lifetime object drops the call when the list is rebuilt first.
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, generation] {
            // A filter change may have started a load before this queued call runs. That load has
            // raised generation_, and a second one would only repeat it.
            if (generation == generation_) {
                QCoro::Task<void> loading = load();
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    return NoteListState{};
}

// A copy of both filters at one moment, which callers keep across their awaits so that search text
// and tags belong together.
NoteListNotifier::Filters NoteListNotifier::filters() {
    return Filters{ref().read(noteSearchQueryProvider).state(),
                   ref().read(noteSelectedTagIdsProvider).state()};
}

// Callers test `alive` before they call this, because a member of a notifier that is gone must not
// be used at all. A live notifier can still have newer work, hence the second test.
bool NoteListNotifier::isCurrent(const LifetimeToken& alive, std::uint64_t generation) const {
    return alive && generation == generation_;
}

// For example, load() takes generation 5 and sets isLoading, then recheck() takes 6. The reply to
// 5 is dropped, and if check 6 finds no changes, this call is what ends the loading.
void NoteListNotifier::endWork(std::uint64_t generation) {
    // A load this work superseded would otherwise leave the list loading for good, and a
    // loading list takes no socket result and no further page.
    if (generation == generation_ && state().isLoading) {
        setState(state().copyWith({.isLoading = false}));
    }
}

void NoteListNotifier::requestSocketCheck() {
    const std::shared_ptr<NoteSocketCheckCoordinator> coordinator =
        ref().read(noteSocketCheckProvider);
    // Not awaited: check results from the socket arrive through the listener set up in build().
    QCoro::Task<void> checking = coordinator->requestCheck();
    Q_UNUSED(checking);
}

QCoro::Task<void> NoteListNotifier::load() {
    // Raised before anything else, so that older replies are already stale while this load still
    // reads the cache.
    const std::uint64_t generation = ++generation_;
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = repository_;
    const Filters current = filters();
    // The cache read takes no filters, so it cannot answer a filtered list, and a list that shows
    // notes needs the server to see anything new.
    if (current.empty() && state().notes.isEmpty()) {
        QCoro::Task<QList<Note>> reading = repository->getCachedNotes(companyId_);
        const QList<Note> cached = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        if (!cached.isEmpty()) {
            // Whether the server has more is judged by size: with a cachedPageSize of 30, 30
            // cached rows allow a further page and 29 do not. The next page's reply then settles
            // it.
            setState(state().copyWith({.notes = cached,
                                       .isLoading = false,
                                       .error = std::optional<QString>(),
                                       .currentPage = 1,
                                       .hasMore = cached.size() >= cachedPageSize,
                                       .loadMoreError = std::optional<QString>()}));
            // Comes after the state is set, because applySocketCheckResult() ignores a reply while
            // isLoading is true.
            requestSocketCheck();
            co_return;
        }
    }
    // The notes stay visible during the reload. An old loadMoreError has to go, since it would
    // keep loadMore() blocked on the new list.
    setState(state().copyWith({.isLoading = true,
                               .error = std::optional<QString>(),
                               .loadMoreError = std::optional<QString>()}));
    QCoro::Task<void> reloading = fullReload(current, generation);
    co_await std::move(reloading);
}

// Works under its caller's generation and does not take one, so it counts as a part of the work
// that asked for it.
QCoro::Task<void> NoteListNotifier::fullReload(Filters filters, std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = repository_;
    const QString companyId = companyId_;
    QCoro::Task<Result<NotePage>> fetching =
        repository->getNotes(1, noteSearchOrNone(filters.search), filters.tagIds);
    const Result<NotePage> page = co_await std::move(fetching);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = page.failure()) {
        devLogAs<NoteListNotifier>(QStringLiteral("load error - ") + failure->message);
        // With notes on screen a failure goes to the log only, and an older error text is cleared.
        const std::optional<QString> error =
            state().notes.isEmpty() ? std::optional<QString>(failure->message) : std::nullopt;
        setState(state().copyWith({.isLoading = false, .error = error}));
        co_return;
    }
    const NotePage& first = page.success()->data;
    // The page number comes from the reply, because loadMore() counts on from it.
    setState(state().copyWith({.notes = first.data,
                               .isLoading = false,
                               .currentPage = static_cast<int>(first.meta.currentPage),
                               .hasMore = first.hasNext()}));
    // A filtered page says nothing about the notes it leaves out, so it must not be reconciled
    // with the cache. The flag passed along is true when page 1 has no next page and therefore is
    // the whole list.
    if (filters.empty()) {
        // Not awaited: the cursor is gone so that the next one is the newest cached row's.
        QCoro::Task<void> reconciling =
            repository->reconcileCachedNotes(companyId, !first.hasNext(), first.data);
        Q_UNUSED(reconciling);
        QCoro::Task<void> clearing = repository->clearNoteSince(companyId);
        Q_UNUSED(clearing);
    }
}

QCoro::Task<void> NoteListNotifier::recheck() {
    if (!filters().empty()) {
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
        co_return;
    }
    // On the filtered path load() takes the generation itself; deltaRefresh() does not, so it is
    // taken here.
    const std::uint64_t generation = ++generation_;
    QCoro::Task<void> refreshing = deltaRefresh(generation);
    co_await std::move(refreshing);
}

QCoro::Task<void> NoteListNotifier::deltaRefresh(std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = repository_;
    const QString companyId = companyId_;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getCachedNoteSince(companyId);
        const std::optional<QString> since = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        // Without a cursor there is no point in time to compare with, so page 1 is fetched whole.
        if (!since) {
            QCoro::Task<void> reloading = fullReload(Filters{}, generation);
            co_await std::move(reloading);
            co_return;
        }
        QCoro::Task<Result<NoteCheckResult>> checking =
            repository->checkNotes(noteCursorTime(*since));
        const Result<NoteCheckResult> check = co_await std::move(checking);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        // A failed check leaves the notes as they are and puts no error in the state; the list
        // simply stays at its last version.
        if (check.isFailure()) {
            endWork(generation);
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(check.success()->data, *since, generation);
        co_await std::move(applying);
    } catch (...) {
        devLogAs<NoteListNotifier>(QStringLiteral("delta refresh failed - ") +
                                   exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> NoteListNotifier::applySocketCheckResult(NoteCheckResult result) {
    // Tested before the generation is raised. Otherwise a reply that is then ignored would still
    // make the running load stale.
    if (!filters().empty() || state().isLoading) {
        co_return;
    }
    const std::uint64_t generation = ++generation_;
    QCoro::Task<void> applying = applySocketResult(std::move(result), generation);
    co_await std::move(applying);
}

QCoro::Task<void> NoteListNotifier::applySocketResult(NoteCheckResult result,
                                                      std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = repository_;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getCachedNoteSince(companyId_);
        const std::optional<QString> since = co_await std::move(reading);
        if (!alive || !isCurrent(alive, generation)) {
            co_return;
        }
        if (!since) {
            // Without a cursor the reply alone decides. A reset or needToSync of true reloads, and
            // so does a missing needToSync with a latestUpdatedAt. A needToSync of false without a
            // reset does not, whatever latestUpdatedAt says.
            const bool behind = result.reset || result.needToSync.value_or(false) ||
                                (!result.needToSync && result.latestUpdatedAt);
            if (behind) {
                QCoro::Task<void> reloading = fullReload(Filters{}, generation);
                co_await std::move(reloading);
            } else {
                endWork(generation);
            }
            co_return;
        }
        QCoro::Task<void> applying = applyCheckResult(std::move(result), *since, generation);
        co_await std::move(applying);
    } catch (...) {
        devLogAs<NoteListNotifier>(QStringLiteral("socket check apply failed - ") +
                                   exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> NoteListNotifier::applyCheckResult(NoteCheckResult result, QString since,
                                                     std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<NoteRepository> repository = repository_;
    // Copied before the awaits. The writes below go on after newer work has begun, and they must
    // land in the cache of the company the sync was made for.
    const QString companyId = companyId_;
    if (result.reset) {
        QCoro::Task<void> reloading = fullReload(Filters{}, generation);
        co_await std::move(reloading);
        co_return;
    }
    // Decides against the stored cursor whether a sync request is worth making; with no changes
    // the work ends here.
    if (!result.hasChangesSince(noteCursorTime(since))) {
        endWork(generation);
        co_return;
    }
    QCoro::Task<Result<NoteSyncResult>> syncing = repository->syncNotes(since);
    const Result<NoteSyncResult> sync = co_await std::move(syncing);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (sync.isFailure()) {
        endWork(generation);
        co_return;
    }
    const NoteSyncResult& changes = sync.success()->data;
    // The sync can ask for a reset even when the check before it did not, so both replies are
    // tested.
    if (changes.reset) {
        QCoro::Task<void> reloading = fullReload(Filters{}, generation);
        co_await std::move(reloading);
        co_return;
    }
    // The writes go on even when newer work starts meanwhile: they are the server's state.
    // The deletions one after the other, then the changed notes, in one write.
    QCoro::Task<void> caching =
        repository->applySyncToCache(companyId, changes.deletedIds, changes.notes);
    co_await std::move(caching);
    // The cursor moves only after the notes are in the cache. Stored first, it would make the next
    // sync skip these changes if the cache write failed.
    if (changes.updatedAt) {
        QCoro::Task<void> storing = repository->persistNoteSince(companyId, *changes.updatedAt);
        co_await std::move(storing);
    }
    QCoro::Task<QList<Note>> reading = repository->getCachedNotes(companyId);
    const QList<Note> cached = co_await std::move(reading);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    // The cached rows replace the list, so pages added by loadMore() drop out, as they are not
    // cached. currentPage goes back to 1 to match, and the next loadMore() asks for page 2 again.
    setState(state().copyWith(
        {.notes = cached, .currentPage = 1, .hasMore = cached.size() >= cachedPageSize}));
    // The change above leaves isLoading alone, so a flag left by superseded work is lowered here.
    endWork(generation);
}

// Pages can overlap: a note added on the server pushes the last row of page 1 onto page 2. Shown
// [a, b] and a page [b2, c], where b2 is a newer b, give [a, b2, c]: a known id is replaced in its
// place, a new one goes to the end.
QList<Note> NoteListNotifier::mergeById(const QList<Note>& shown, const QList<Note>& page) {
    QList<Note> merged = shown;
    std::map<QString, qsizetype> positions;
    for (qsizetype i = 0; i < merged.size(); ++i) {
        positions.emplace(merged[i].id, i);
    }
    for (const Note& note : page) {
        const auto found = positions.find(note.id);
        if (found != positions.end()) {
            merged[found->second] = note;
        } else {
            // The size before the append is the new note's index. Recording it makes a second row
            // with the same id in this page replace the first instead of doubling it.
            positions.emplace(note.id, merged.size());
            merged.append(note);
        }
    }
    return merged;
}

QCoro::Task<void> NoteListNotifier::loadMore() {
    const NoteListState& current = state();
    // A loadMoreError stops paging until retryLoadMore() or a load clears it, so a view that keeps
    // asking at the list's end does not repeat a failing request.
    if (loadMoreRunning_ || !current.hasMore || current.isLoading || current.isLoadingMore ||
        current.loadMoreError) {
        co_return;
    }
    loadMoreRunning_ = true;
    const LifetimeToken alive = guard();
    // Read but not raised: a further page extends the current list and must not make other running
    // work stale.
    const std::uint64_t generation = generation_;
    const std::shared_ptr<NoteRepository> repository = repository_;
    const Filters active = filters();
    setState(state().copyWith({.isLoadingMore = true}));
    // currentPage moves on success only. At page 2 this asks for 3, and after a failure the retry
    // asks for 3 again.
    QCoro::Task<Result<NotePage>> fetching = repository->getNotes(
        state().currentPage + 1, noteSearchOrNone(active.search), active.tagIds);
    const Result<NotePage> page = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    if (generation != generation_) {
        // A newer load began meanwhile: this page belongs to the old list.
        setState(state().copyWith({.isLoadingMore = false}));
        loadMoreRunning_ = false;
        co_return;
    }
    if (const Failure* failure = page.failure()) {
        devLogAs<NoteListNotifier>(QStringLiteral("loadMore error - ") + failure->message);
        setState(state().copyWith(
            {.isLoadingMore = false, .loadMoreError = std::optional<QString>(failure->message)}));
    } else {
        const NotePage& next = page.success()->data;
        // Further pages never reach the cache.
        setState(state().copyWith({.notes = mergeById(state().notes, next.data),
                                   .currentPage = static_cast<int>(next.meta.currentPage),
                                   .hasMore = next.hasNext(),
                                   .isLoadingMore = false}));
    }
    loadMoreRunning_ = false;
}

QCoro::Task<void> NoteListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // Cleared first, since loadMore() returns at once while an error stands.
    setState(state().copyWith({.clearLoadMoreError = true}));
    QCoro::Task<void> loading = loadMore();
    co_await std::move(loading);
}

void NoteListNotifier::applyLockChange(const QString& context, const QString& noteId,
                                       bool isLocked) {
    // A working copy, published only when the id is found. An id that is not in the list changes
    // neither the state nor the cache.
    QList<Note> notes = state().notes;
    for (Note& note : notes) {
        if (note.id == noteId) {
            note = NoteModel::copyWith(note, context, isLocked);
            setState(state().copyWith({.notes = std::move(notes)}));
            // It comes back with the next sync or reload.
            QCoro::Task<void> dropping = repository_->deleteCachedNote(companyId_, noteId);
            Q_UNUSED(dropping);
            // The loop must end here, because the list it walks over has been moved into the
            // state.
            return;
        }
    }
}

const Provider<QString> noteCompanyIdProvider(
    [](Ref& ref) {
        const std::optional<Company>& company = ref.watch(currentCompanyProvider);
        // A company whose id is not set gives an empty string too, just like no company.
        return company ? company->id.value_or(QString()) : QString();
    },
    {.name = "noteCompanyId", .autoDispose = true});

// Goes away with its last watcher, so code outside the page asks exists() first; a plain read
// would build a list nobody shows.
const NotifierProvider<NoteListNotifier> noteListProvider({.name = "noteList",
                                                           .autoDispose = true});

const NotifierProvider<ValueNotifier<QString>> noteSearchQueryProvider({.name = "noteSearchQuery",
                                                                        .autoDispose = true});
const NotifierProvider<ValueNotifier<QStringList>>
    noteSelectedTagIdsProvider({.name = "noteSelectedTagIds", .autoDispose = true});
// The list notifier does not listen to this or to the pinned-only switch, so changing them starts
// no load.
const NotifierProvider<ValueNotifier<int>> noteSelectedIndexProvider({.name = "noteSelectedIndex",
                                                                      .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>>
    noteShowPinnedOnlyProvider({.name = "noteShowPinnedOnly", .autoDispose = true});
