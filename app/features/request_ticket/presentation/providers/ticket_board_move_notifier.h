#pragma once

#include "features/request_ticket/domain/entities/work_request.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// A board move on its way, and the message of the last one that failed (the board shows it
// once as a toast, then clears it).
struct TicketBoardMoveState {
    bool isMoving = false;
    std::optional<QString> error;

    bool operator==(const TicketBoardMoveState&) const = default;
};

// Moves cards between the lanes of the ticket board: shown at once, sent, and put back at the
// top of the old lane when the server refuses. One move at a time; a drop meanwhile is
// ignored. A move changes no revision: the lanes keep the optimistic rows.
class TicketBoardMoveNotifier : public Notifier<TicketBoardMoveState> {
public:
    static constexpr char logName[] = "TicketBoardMoveNotifier";

    QCoro::Task<void> move(WorkRequest ticket, WorkRequestBoardStatus target);
    // Keeps the moving flag.
    void clearError();

protected:
    TicketBoardMoveState build(Ref& ref) override;
};
