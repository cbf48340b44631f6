/*
 * Runs a card move optimistically: the lanes are edited first, then the status change is sent, and
 * a refusal undoes the edit. Lanes are reached through shownLane and changed only by their own row
 * operations, while isMoving blocks a second move until the reply is handled.
 */
#include "features/request_ticket/presentation/providers/ticket_board_move_notifier.h"

#include "core/logging/dev_log.h"
#include "features/request_ticket/domain/repositories/request_ticket_repository.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "framework/state/provider_container.h"

#include <memory>

namespace {

// The lane when the board shows it; a move never creates one.
TicketBoardLaneNotifier* shownLane(Ref& ref, WorkRequestBoardStatus status) {
    const auto lane = ticketBoardLaneProvider(status);
    // Asked before read, which would otherwise bring the lane into being. Callers look the lane up
    // again after the await instead of keeping the pointer, as a lane may go or appear meanwhile.
    if (!ref.container().exists(lane)) {
        return nullptr;
    }
    return &ref.container().read(lane);
}

} // namespace

TicketBoardMoveState TicketBoardMoveNotifier::build(Ref&) {
    return {};
}

void TicketBoardMoveNotifier::clearError() {
    // Without an error nothing is set, so listeners are not disturbed.
    if (state().error) {
        setState({.isMoving = state().isMoving});
    }
}

// The ticket is taken by value, so it outlives both the wait and the removal of its row, and keeps
// the old status needed to put it back.
QCoro::Task<void> TicketBoardMoveNotifier::move(WorkRequest ticket, WorkRequestBoardStatus target) {
    const WorkRequestBoardStatus from = ticket.boardStatus;
    if (target == from || state().isMoving) {
        co_return;
    }
    setState({.isMoving = true});
    if (TicketBoardLaneNotifier* lane = shownLane(ref(), from)) {
        lane->removeRow(ticket.id);
    }
    if (TicketBoardLaneNotifier* lane = shownLane(ref(), target)) {
        lane->insertRow(ticket.movedTo(target));
    }
    const std::shared_ptr<RequestTicketRepository> repository =
        ref().read(requestTicketRepositoryProvider);
    const QString wire = WorkRequestBoardStatusApi::apiValue(target);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<WorkRequest>> sending = repository->changeStatus(ticket.id, target);
    const Result<WorkRequest> result = co_await sending;
    if (!alive) {
        co_return;
    }
    // Undone with the unchanged ticket, not the movedTo copy. If the old lane has reloaded
    // meanwhile and lists the ticket again, insertRow adds no second card.
    if (const auto* failure = result.failure()) {
        if (TicketBoardLaneNotifier* lane = shownLane(ref(), target)) {
            lane->removeRow(ticket.id);
        }
        if (TicketBoardLaneNotifier* lane = shownLane(ref(), from)) {
            lane->insertRow(ticket);
        }
        setState({.isMoving = false, .error = failure->message});
        devLogAs<TicketBoardMoveNotifier>(
            QStringLiteral("Ticket %1 move failed: %2").arg(ticket.id, failure->message));
        co_return;
    }
    // The server's copy is not taken and nothing reloads: the optimistic rows stand.
    setState({.isMoving = false});
    devLogAs<TicketBoardMoveNotifier>(QStringLiteral("Ticket %1 moved to %2").arg(ticket.id, wire));
}
