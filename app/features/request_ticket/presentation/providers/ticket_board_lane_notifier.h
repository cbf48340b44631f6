#pragma once

#include "features/request_ticket/presentation/providers/ticket_board_lane.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>

// One lane of the ticket board, with its own paging. Moves change it through the row
// operations, which do nothing before the lane has a value.
class TicketBoardLaneNotifier : public AsyncNotifier<TicketBoardLane> {
public:
    static constexpr char logName[] = "TicketBoardLaneNotifier";

    explicit TicketBoardLaneNotifier(WorkRequestBoardStatus status) : status_(status) {}

    // Appends the next page, each ticket once. A page that finds the lane changed meanwhile
    // (a move, a reload) is dropped, and the lane stops showing that it loads.
    QCoro::Task<void> loadMore();
    // Nothing when the lane lists the ticket; else first, with the total one up.
    void insertRow(const WorkRequest& row);
    // Nothing when the lane does not list it; else gone, with the total one down (not below 0).
    void removeRow(const QString& id);

protected:
    QCoro::Task<TicketBoardLane> build(Ref& ref) override;

private:
    // The paging facts kept, the total changed (never below 0) and the next-page hint gone, so
    // whether more pages exist follows from the page numbers alone.
    static PageMeta _withTotal(const PageMeta& meta, qint64 total);
    void publish(TicketBoardLane next);

    WorkRequestBoardStatus status_;
    // Bumped by every build and every change, so a next page knows whether the lane it was
    // asked for is still the one shown.
    std::uint64_t revision_ = 0;
};
