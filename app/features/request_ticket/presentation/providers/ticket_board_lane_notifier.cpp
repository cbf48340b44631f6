/*
 * Loads one lane's first page, appends further pages on demand and edits the rows in place when a
 * card moves. The first load and the next-page load both await the repository, so the lane can
 * change while a reply is out. The shared revision_ settles that: builds, disposal and published
 * changes raise it, and loadMore merges its page only if the number is still the one it noted.
 */
#include "features/request_ticket/presentation/providers/ticket_board_lane_notifier.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/state/async_value_patch.h"

#include <QSet>

#include <algorithm>
#include <memory>

// With a total of 0, removing one more row gives max(0, -1) = 0.
PageMeta TicketBoardLaneNotifier::_withTotal(const PageMeta& meta, qint64 total) {
    PageMeta next = meta;
    next.total = std::max<qint64>(0, total);
    next.hasNext = std::nullopt;
    return next;
}

QCoro::Task<TicketBoardLane> TicketBoardLaneNotifier::build(Ref& ref) {
    // Raised before the fetch, so a next page still out from before this reload is already
    // outdated while the reload waits.
    ++revision_;
    ref.onDispose([this] { ++revision_; });
    const WorkRequestQuery query = ref.watch(ticketBoardLaneQueryProvider(status_));
    ref.watch(workRequestsRevisionProvider);
    const std::shared_ptr<RequestTicketRepository> repository =
        ref.read(requestTicketRepositoryProvider);
    QCoro::Task<Result<PaginatedWorkRequests>> fetching = repository->getWorkRequests(query);
    const Result<PaginatedWorkRequests> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    TicketBoardLane loaded;
    loaded.rows = result.success()->data.items;
    loaded.meta = result.success()->data.meta;
    co_return loaded;
}

// Row edits and paging go through here rather than calling setState themselves; a change that
// skipped the bump would let a waiting loadMore overwrite it with its older copy.
void TicketBoardLaneNotifier::publish(TicketBoardLane next) {
    ++revision_;
    setState(patchedAsyncValue(state(), std::move(next)));
}

QCoro::Task<void> TicketBoardLaneNotifier::loadMore() {
    // A reload in flight brings page 1 of its own query next.
    if (!state().hasValue() || state().isLoading() || state().value().isLoadingMore ||
        !state().value().meta.hasNextPage()) {
        co_return;
    }
    // A copy taken before the flag goes up: it is both what a failed load restores and the base
    // the new page is added to.
    const TicketBoardLane before = state().value();
    publish(before.copyWith({.isLoadingMore = true}));
    // Noted after publish, which raises the revision itself: from 4 it goes to 5 and 5 is kept, so
    // a move that makes it 6 is noticed. Noted earlier, it would never match.
    const std::uint64_t loading = revision_;
    const int page = int(before.meta.currentPage) + 1;
    const WorkRequestQuery query = ref().read(ticketsQueryProvider).forLane(status_).atPage(page);
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    // Held in a local because the failure is logged before the alive check, when the notifier's
    // own members may be gone.
    const QString laneName = WorkRequestBoardStatusApi::apiValue(status_);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<PaginatedWorkRequests>> fetching = repository->getWorkRequests(query);
    const Result<PaginatedWorkRequests> result = co_await fetching;
    if (const auto* failure = result.failure()) {
        devLogAs<TicketBoardLaneNotifier>(
            QStringLiteral("lane %1 next page failed: %2").arg(laneName, failure->message));
    }
    // The token is tested first, so state() is not reached once the notifier has ended.
    if (!alive || !state().hasValue()) {
        co_return;
    }
    if (revision_ != loading) {
        // A move changed the lane meanwhile: its rows win, the page is never merged; only the
        // flag is put right, or the lane would show its loading row and page no further.
        if (state().value().isLoadingMore) {
            publish(state().value().copyWith({.isLoadingMore = false}));
        }
        co_return;
    }
    if (result.failure()) {
        publish(before);
        co_return;
    }
    const PaginatedWorkRequests& fetched = result.success()->data;
    // The unchanged revision shows that no row was edited since the copy. With A, B, C listed, a
    // page of C, D gives A, B, C, D.
    TicketBoardLane next = before;
    QSet<QString> shown;
    shown.reserve(next.rows.size());
    for (const WorkRequest& row : next.rows) {
        shown.insert(row.id);
    }
    // A page of a lane that shifted under moves repeats tickets; each shows once.
    for (const WorkRequest& row : fetched.items) {
        if (!shown.contains(row.id)) {
            shown.insert(row.id);
            next.rows.append(row);
        }
    }
    next.meta = fetched.meta;
    next.isLoadingMore = false;
    publish(std::move(next));
}

void TicketBoardLaneNotifier::insertRow(const WorkRequest& row) {
    if (!state().hasValue()) {
        return;
    }
    const TicketBoardLane& current = state().value();
    const bool listed = std::any_of(current.rows.cbegin(), current.rows.cend(),
                                    [&](const WorkRequest& r) { return r.id == row.id; });
    // Returning without publish leaves the revision alone, so a page in flight can still be
    // merged.
    if (listed) {
        return;
    }
    TicketBoardLane next = current;
    next.rows.prepend(row);
    next.meta = _withTotal(current.meta, current.meta.total + 1);
    publish(std::move(next));
}

void TicketBoardLaneNotifier::removeRow(const QString& id) {
    if (!state().hasValue()) {
        return;
    }
    TicketBoardLane next = state().value();
    if (next.rows.removeIf([&](const WorkRequest& r) { return r.id == id; }) == 0) {
        return;
    }
    next.meta = _withTotal(next.meta, next.meta.total - 1);
    publish(std::move(next));
}
