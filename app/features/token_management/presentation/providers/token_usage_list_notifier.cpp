/*
 * Loads the member list page by page and keeps its filters in the same state. Search, role, page
 * and refresh changes end in a replacing load, while scrolling on appends the page after the
 * current one. Both go through fetch, which takes a request number before it waits and drops its
 * answer if that number is no longer the latest. Failures become state, apart for the whole list
 * and for an appended page.
 */
#include "features/token_management/presentation/providers/token_usage_list_notifier.h"

#include "features/token_management/domain/repositories/token_usage_repository.h"
#include "features/token_management/presentation/providers/token_usage_providers.h"
#include "utils/common/debouncer.h"

#include "framework/state/ref.h"

#include <QTimer>

#include <chrono>

// An empty optional means "keep the old value", so it cannot also mean "set to none". That is why
// the nullable fields role and errors have clearing switches, tested after the value.
TokenUsageListState TokenUsageListState::copyWith(const Changes& changes) const {
    TokenUsageListState next = *this;
    if (changes.search) {
        next.search = *changes.search;
    }
    if (changes.roleId) {
        next.roleId = changes.roleId;
    }
    if (changes.clearRole) {
        next.roleId.reset();
    }
    if (changes.members) {
        next.members = *changes.members;
    }
    if (changes.meta) {
        next.meta = changes.meta;
    }
    if (changes.startIndex) {
        next.startIndex = *changes.startIndex;
    }
    if (changes.isLoading) {
        next.isLoading = *changes.isLoading;
    }
    if (changes.error) {
        next.error = changes.error;
    }
    if (changes.clearError) {
        next.error.reset();
    }
    if (changes.isLoadingMore) {
        next.isLoadingMore = *changes.isLoadingMore;
    }
    if (changes.generation) {
        next.generation = *changes.generation;
    }
    if (changes.loadMoreError) {
        next.loadMoreError = changes.loadMoreError;
    }
    if (changes.clearLoadMoreError) {
        next.loadMoreError.reset();
    }
    return next;
}

TokenUsageListNotifier::TokenUsageListNotifier() = default;
TokenUsageListNotifier::~TokenUsageListNotifier() = default;

TokenUsageListState TokenUsageListNotifier::build(Ref& ref) {
    repository_ = ref.watch(tokenUsageRepositoryProvider);
    searchTimer_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(searchDelayMs), ref.timeSource());
    // The timer's callback uses this notifier, so a pending search must end with it.
    ref.onDispose([this] { searchTimer_->dispose(); });
    // Started once build has returned: the state it changes exists only then.
    QTimer::singleShot(0, ref.lifetime(), [this] { startReplacing(1); });
    return TokenUsageListState{};
}

void TokenUsageListNotifier::startReplacing(int page) {
    // Dropping the task does not stop the load: a QCoro coroutine starts at once and runs on
    // without its task object.
    QCoro::Task<void> loading = fetch(page, true);
    Q_UNUSED(loading);
}

QCoro::Task<void> TokenUsageListNotifier::fetch(int page, bool replacing) {
    // A replacing load takes a new number and so outdates the loads before it. An appending load
    // only borrows the current one, so it stays valid until the next replacement.
    const int request = replacing ? requests_.start() : requests_.current();
    const LifetimeToken alive = guard();
    if (replacing) {
        // isLoadingMore is reset here because an overtaken append returns early and never clears
        // it itself.
        setState(state().copyWith({.isLoading = true,
                                   .isLoadingMore = false,
                                   .clearError = true,
                                   .clearLoadMoreError = true}));
    } else {
        setState(state().copyWith({.isLoadingMore = true, .clearLoadMoreError = true}));
    }
    // The local pointer holds the repository across the wait, even if this notifier goes
    // meanwhile.
    const std::shared_ptr<TokenUsageRepository> repository = repository_;
    QCoro::Task<Result<PaginatedMemberTokenUsage>> loading =
        repository->getMembers(page, state().roleId, state().search.trimmed());
    const Result<PaginatedMemberTokenUsage> result = co_await loading;
    // alive is tested first: requests_ is a member and may be read only while the notifier exists.
    if (!alive || !requests_.isLatest(request)) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        if (replacing) {
            // The old rows go but meta stays at the last page that loaded, so goToPage can ask for
            // the failed page again.
            setState(state().copyWith({.members = QList<MemberTokenUsage>{},
                                       .isLoading = false,
                                       .error = failure->message}));
        } else {
            // The rows loaded so far stay. The error also blocks loadMore until retryLoadMore or a
            // replacing load clears it.
            setState(state().copyWith({.isLoadingMore = false, .loadMoreError = failure->message}));
        }
        co_return;
    }
    const PaginatedMemberTokenUsage& received = result.success()->data;
    if (replacing) {
        // Pages count from 1: page 3 with 20 rows a page starts at row (3 - 1) * 20 + 1 = 41.
        const int start = int((received.meta.currentPage - 1) * received.meta.perPage + 1);
        setState(state().copyWith({.members = received.items,
                                   .meta = received.meta,
                                   .startIndex = start,
                                   .isLoading = false,
                                   .generation = state().generation + 1,
                                   .clearError = true}));
    } else {
        // Appending leaves startIndex and generation alone, as the first row shown is still the
        // same.
        QList<MemberTokenUsage> members = state().members;
        members.append(received.items);
        setState(state().copyWith(
            {.members = std::move(members), .meta = received.meta, .isLoadingMore = false}));
    }
}

// The state takes the text at once and only the load is delayed. A role or page change in between
// therefore already uses the new text.
void TokenUsageListNotifier::search(const QString& text) {
    if (text == state().search) {
        return;
    }
    setState(state().copyWith({.search = text}));
    searchTimer_->run([this, alive = guard()] {
        if (alive) {
            startReplacing(1);
        }
    });
}

void TokenUsageListNotifier::selectRole(std::optional<QString> roleId) {
    if (roleId == state().roleId) {
        return;
    }
    // A role of nullopt passed as a value would be read as "no change", so removing the filter
    // needs the switch.
    setState(roleId ? state().copyWith({.roleId = roleId}) : state().copyWith({.clearRole = true}));
    startReplacing(1);
}

void TokenUsageListNotifier::goToPage(int page) {
    if (state().meta && state().meta->currentPage == page) {
        return;
    }
    startReplacing(page);
}

QCoro::Task<void> TokenUsageListNotifier::loadMore() {
    const TokenUsageListState& now = state();
    // The guard is tested besides isLoadingMore because a replacing load resets that flag while an
    // overtaken append may still be waiting.
    if (loadMoreGuard_ || !now.meta || !now.hasMore() || now.isLoading || now.isLoadingMore ||
        now.loadMoreError) {
        co_return;
    }
    const LifetimeToken alive = guard();
    loadMoreGuard_ = true;
    // The page number is worked out from meta before fetch changes the state.
    QCoro::Task<void> appending = fetch(int(now.meta->currentPage) + 1, false);
    co_await appending;
    if (alive) {
        loadMoreGuard_ = false;
    }
}

QCoro::Task<void> TokenUsageListNotifier::retryLoadMore() {
    if (!state().loadMoreError) {
        co_return;
    }
    // loadMore refuses to run while the error is set, so it is cleared first.
    setState(state().copyWith({.clearLoadMoreError = true}));
    QCoro::Task<void> loading = loadMore();
    co_await loading;
}

void TokenUsageListNotifier::refresh() {
    startReplacing(1);
}

const NotifierProvider<TokenUsageListNotifier> tokenUsageListProvider({.name = "tokenUsageList",
                                                                       .autoDispose = true});
