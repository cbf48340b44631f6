/*
 * Loads the minutes of one day page by page and keeps them current. build gathers company, day,
 * filter and repository and queues the first runLoad, which shows page 1 and then stores the check
 * result as baseline. recheck and applySocketCheckResult compare later results with that baseline
 * and call load when something is newer. loadMore appends further pages. The coroutines share
 * generation_: each notes it before a wait and compares afterwards, so that a late reply can't
 * overwrite a newer list. The providers at the end hold the selection and resolve it to a row.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/meeting_minute/data/models/meeting_minute_check_response_model.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/state/ref.h"
#include "utils/common/apply_change.h"

#include <QMetaObject>
#include <QObject>
#include <QSet>

#include <utility>

MeetingMinuteListState
MeetingMinuteListState::copyWith(const MeetingMinuteListChange& change) const {
    // An unset field of the change means "keep", so emptying error or loadMoreError takes a flag
    // of its own.
    MeetingMinuteListState next = *this;
    applyChange(next.minutes, change.minutes);
    applyChange(next.isLoading, change.isLoading);
    applyChange(next.error, change.error, change.clearError);
    applyChange(next.currentPage, change.currentPage);
    applyChange(next.hasMore, change.hasMore);
    applyChange(next.isLoadingMore, change.isLoadingMore);
    applyChange(next.loadMoreError, change.loadMoreError, change.clearLoadMoreError);
    return next;
}

MeetingMinuteListState MeetingMinuteListNotifier::build(Ref& ref) {
    companyId_ = ref.watch(meetingMinuteCompanyIdProvider);
    const QDate day = ref.watch(meetingMinuteSelectedDayProvider);
    // The same day as start and end gives a one-day range. It is added here because the filter
    // carries no dates.
    query_ = ref.watch(meetingMinuteAppliedQueryProvider).withDateRange(day, day);
    repository_ = ref.watch(meetingMinuteRepositoryProvider);
    // A rebuild is a new list: work of the previous one stops at its next check.
    ++generation_;
    loadMoreRunning_ = false;
    // The old baseline belongs to another company, day or filter. With baselineTaken_ false, the
    // first check result that arrives after page 1 counts as a change, unless the new baseline is
    // stored before it.
    baselineTime_.reset();
    baselineTaken_ = false;

    // Only replies posted from now on; one posted earlier is not replayed.
    ref.listen(meetingMinuteSocketCheckResultProvider,
               [this](const std::optional<SocketCheckPost>& post) {
                   if (post) {
                       applySocketCheckResult(
                           MeetingMinuteCheckResponseModel::fromSocketCheck(post->result));
                   }
               });
    // After build has returned, so that the load's first state change has a state to
    // replace; the build's lifetime object drops the call when the list is rebuilt first.
    const std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, generation] {
            // A load() called before this queued call runs makes it needless. For example, build
            // leaves generation_ at 5 and load() raises it to 6, so the queued 5 no longer matches
            // and only one first page is fetched.
            if (generation == generation_) {
                QCoro::Task<void> loading = runLoad(generation);
                Q_UNUSED(loading);
            }
        },
        Qt::QueuedConnection);
    // The default state has isLoading set, so recheck, applySocketCheckResult and loadMore return
    // at once until the first page has arrived or failed.
    return MeetingMinuteListState{};
}

bool MeetingMinuteListNotifier::isCurrent(const LifetimeToken& alive,
                                          std::uint64_t generation) const {
    return alive && generation == generation_;
}

QCoro::Task<void> MeetingMinuteListNotifier::load() {
    // Raising the number first makes every step still waiting under an older one give up. The
    // shown minutes stay in place during the reload, and clearing loadMoreError lets loadMore work
    // again afterwards.
    const std::uint64_t generation = ++generation_;
    setState(state().copyWith({.isLoading = true, .clearError = true, .clearLoadMoreError = true}));
    QCoro::Task<void> loading = runLoad(generation);
    co_await std::move(loading);
}

QCoro::Task<void> MeetingMinuteListNotifier::runLoad(std::uint64_t generation) {
    // The token and the repository are held locally because the notifier may go away, or be
    // rebuilt with another repository, during the wait.
    const LifetimeToken alive = guard();
    const std::shared_ptr<MeetingMinuteRepository> repository = repository_;
    // The baseline check goes out beside the page.
    QCoro::Task<Result<MeetingMinuteCheckResult>> check = repository->checkMinutes(std::nullopt);
    QCoro::Task<Result<MeetingMinutePage>> fetching = repository->getMinutes(1, query_);
    const Result<MeetingMinutePage> page = co_await std::move(fetching);
    // The token is tested before isCurrent is called, since generation_ can be read only while the
    // notifier exists.
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = page.failure()) {
        devLogAs<MeetingMinuteListNotifier>(QStringLiteral("load error - ") + failure->message);
        // Minutes and page number stay as they were, and the baseline too, because the check's
        // result is not used on this path.
        setState(state().copyWith({.isLoading = false, .error = failure->message}));
        co_return;
    }
    const MeetingMinutePage& first = page.success()->data;
    setState(state().copyWith({.minutes = first.minutes,
                               .isLoading = false,
                               .currentPage = static_cast<int>(first.meta.currentPage),
                               .hasMore = first.hasNext()}));
    // The list is already visible here, so a slow check doesn't delay it. The handle is dropped
    // and the coroutine runs on by itself, which is why storeBaseline does its own lifetime and
    // generation tests.
    QCoro::Task<void> storing = storeBaseline(std::move(check), generation);
    Q_UNUSED(storing);
}

QCoro::Task<void>
MeetingMinuteListNotifier::storeBaseline(QCoro::Task<Result<MeetingMinuteCheckResult>> check,
                                         std::uint64_t generation) {
    const LifetimeToken alive = guard();
    const Result<MeetingMinuteCheckResult> result = co_await std::move(check);
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    // A failed check leaves the previous baseline.
    if (const auto* success = result.success()) {
        // The time may be empty even after a successful check. baselineTaken_ tells that case from
        // having no baseline at all.
        baselineTime_ = success->data.latestUpdatedAt;
        baselineTaken_ = true;
    }
}

// Decides whether a check result calls for a reload. A reset or a missing baseline always does; a
// result without a time doesn't, and any time beats a baseline without one. Otherwise it must be
// strictly later: with a baseline of 10:00, a result of 10:00 changes nothing and 10:05 reloads.
bool MeetingMinuteListNotifier::hasUnseenChanges(const MeetingMinuteCheckResult& result) const {
    if (result.reset || !baselineTaken_) {
        return true;
    }
    if (!result.latestUpdatedAt) {
        return false;
    }
    if (!baselineTime_) {
        return true;
    }
    return *result.latestUpdatedAt > *baselineTime_;
}

QCoro::Task<void> MeetingMinuteListNotifier::recheck() {
    // A running load brings a fresh page and baseline anyway, so a check beside it would gain
    // nothing.
    if (state().isLoading) {
        co_return;
    }
    const LifetimeToken alive = guard();
    const std::uint64_t generation = generation_;
    const std::shared_ptr<MeetingMinuteRepository> repository = repository_;
    QCoro::Task<Result<MeetingMinuteCheckResult>> checking = repository->checkMinutes(std::nullopt);
    const Result<MeetingMinuteCheckResult> result = co_await std::move(checking);
    // If another load began during the check, it already fetches the newer list, and a second
    // reload would only repeat it.
    if (!alive || !isCurrent(alive, generation)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<MeetingMinuteListNotifier>(QStringLiteral("date-scoped check failed - ") +
                                            failure->message);
        // A failed check is only logged: the shown list stays and no error appears in the state.
        co_return;
    }
    if (hasUnseenChanges(result.success()->data)) {
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
    }
}

// The same decision as in recheck, but for a result that has already arrived, so no request is
// made. It can't wait, as it is no coroutine, and lets the reload run on without its handle.
void MeetingMinuteListNotifier::applySocketCheckResult(const MeetingMinuteCheckResult& result) {
    if (state().isLoading) {
        return;
    }
    if (hasUnseenChanges(result)) {
        QCoro::Task<void> loading = load();
        Q_UNUSED(loading);
    }
}

// Appends the page's unknown minutes and keeps the order of those shown. Pages can overlap when
// rows are added on the server between two requests: [a, b] and [b, c] give [a, b, c]. For a
// repeated id the row already shown wins, even if the page has newer contents.
QList<MeetingMinute> MeetingMinuteListNotifier::mergeById(const QList<MeetingMinute>& shown,
                                                          const QList<MeetingMinute>& page) {
    QList<MeetingMinute> merged = shown;
    QSet<QString> ids;
    ids.reserve(shown.size() + page.size());
    for (const MeetingMinute& minute : shown) {
        ids.insert(minute.id);
    }
    for (const MeetingMinute& minute : page) {
        if (!ids.contains(minute.id)) {
            ids.insert(minute.id);
            merged.append(minute);
        }
    }
    return merged;
}

QCoro::Task<void> MeetingMinuteListNotifier::loadMore() {
    // This reference serves the test below only. After setState the code asks state() again,
    // because the state has been replaced.
    const MeetingMinuteListState& current = state();
    if (loadMoreRunning_ || !current.hasMore || current.isLoading || current.isLoadingMore ||
        current.loadMoreError) {
        co_return;
    }
    loadMoreRunning_ = true;
    const LifetimeToken alive = guard();
    const std::uint64_t generation = generation_;
    const std::shared_ptr<MeetingMinuteRepository> repository = repository_;
    // Noted before the wait, so that the page is cached under the company it was requested for.
    const QString companyId = companyId_;
    setState(state().copyWith({.isLoadingMore = true}));
    QCoro::Task<Result<MeetingMinutePage>> fetching =
        repository->getMinutes(state().currentPage + 1, query_);
    const Result<MeetingMinutePage> page = co_await std::move(fetching);
    if (!alive) {
        co_return;
    }
    if (generation != generation_) {
        // A reload began meanwhile: this page belongs to the old list.
        loadMoreRunning_ = false;
        // After load() the flag would still be set, since runLoad doesn't touch it, and loadMore
        // would refuse to run from then on. The page itself is dropped.
        setState(state().copyWith({.isLoadingMore = false}));
        co_return;
    }
    if (const Failure* failure = page.failure()) {
        // currentPage is not advanced, so a retry asks for the same page: with 2 shown and 3
        // failed, it requests 3 again.
        setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
    } else {
        const MeetingMinutePage& next = page.success()->data;
        setState(state().copyWith({.minutes = mergeById(state().minutes, next.minutes),
                                   .currentPage = static_cast<int>(next.meta.currentPage),
                                   .hasMore = next.hasNext(),
                                   .isLoadingMore = false}));
        // Not awaited: the cache never holds the list back.
        QCoro::Task<void> caching = repository->cacheMinutes(companyId, next.minutes);
        Q_UNUSED(caching);
    }
    loadMoreRunning_ = false;
}

QCoro::Task<void> MeetingMinuteListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // The error has to go first, because loadMore returns at once while one is set.
    setState(state().copyWith({.clearLoadMoreError = true}));
    QCoro::Task<void> loading = loadMore();
    co_await std::move(loading);
}

// Deletes the cached copy first, then the row and the selection. The id is taken by value, so it
// outlives the caller's string during the wait. The cache is cleaned even if the notifier is gone
// by then.
QCoro::Task<void> MeetingMinuteListNotifier::removeMinute(QString minuteId) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<MeetingMinuteRepository> repository = repository_;
    QCoro::Task<void> deleting = repository->deleteCachedMinute(companyId_, minuteId);
    co_await std::move(deleting);
    devLogAs<MeetingMinuteListNotifier>(QStringLiteral("removed deleted minute ") + minuteId);
    if (!alive) {
        co_return;
    }
    QList<MeetingMinute> kept;
    // Reads the state after the wait, so a page loaded meanwhile is kept; no generation test is
    // needed, as the id is filtered from whatever list is current.
    for (const MeetingMinute& minute : state().minutes) {
        if (minute.id != minuteId) {
            kept.append(minute);
        }
    }
    // Without a match the sizes are equal, and watchers are spared a state change.
    if (kept.size() != state().minutes.size()) {
        setState(state().copyWith({.minutes = kept}));
    }
    auto& selected = ref().read(meetingMinuteSelectedIdProvider);
    if (selected.state() == minuteId) {
        // With the selection empty, selectedMeetingMinuteProvider falls back to the first
        // remaining row.
        selected.set(std::nullopt);
    }
}

const Provider<QString> meetingMinuteCompanyIdProvider(
    [](Ref& ref) {
        const std::optional<Company>& company = ref.watch(currentCompanyProvider);
        // No company and a company without an id both give an empty string.
        return company ? company->id.value_or(QString()) : QString();
    },
    {.name = "meetingMinuteCompanyId", .autoDispose = true});

const NotifierProvider<MeetingMinuteListNotifier>
    meetingMinuteListNotifierProvider({.name = "meetingMinuteListNotifier", .autoDispose = true});

const NotifierProvider<ValueNotifier<std::optional<QString>>>
    meetingMinuteSelectedIdProvider({.name = "meetingMinuteSelectedId", .autoDispose = true});

const Provider<std::optional<MeetingMinute>> selectedMeetingMinuteProvider(
    [](Ref& ref) -> std::optional<MeetingMinute> {
        const QList<MeetingMinute>& minutes =
            ref.watch(meetingMinuteListNotifierProvider).state().minutes;
        const std::optional<QString>& selectedId =
            ref.watch(meetingMinuteSelectedIdProvider).state();
        if (minutes.isEmpty()) {
            return std::nullopt;
        }
        // A selected id that isn't among the loaded minutes, such as one from another day, falls
        // through to the first row.
        if (selectedId) {
            for (const MeetingMinute& minute : minutes) {
                if (minute.id == *selectedId) {
                    return minute;
                }
            }
        }
        return minutes.first();
    },
    {.name = "selectedMeetingMinute", .autoDispose = true});
