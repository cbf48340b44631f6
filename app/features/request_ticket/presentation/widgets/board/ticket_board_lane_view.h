#pragma once

#include "common_widget/board/board_lane_parts.h"
#include "features/request_ticket/domain/entities/work_request_query.h"
#include "features/request_ticket/presentation/providers/ticket_board_lane.h"
#include "framework/state/async_value.h"

#include <QPointer>

#include <functional>
#include <optional>

class ProviderContainer;
class RequestTicketAvatarImages;
class TicketBoardLaneCards;

// One ticket lane: the header (dot, title, the total once known, kept through reloads) over
// the lane's box, which shows its value (spinner, error with a retry of this lane alone, the
// cards or "No data here") and takes the tickets `WorkRequest::canMoveTo` lets in.
class TicketBoardLaneView : public BoardLaneBox {
    Q_OBJECT
public:
    struct Hooks {
        // The ticket a drag carries, by its id (any lane of the board).
        std::function<std::optional<WorkRequest>(const QString& id)> findTicket;
        std::function<void(const WorkRequest& ticket)> openTicket;
    };

    TicketBoardLaneView(ProviderContainer& container, WorkRequestBoardStatus status,
                        RequestTicketAvatarImages* images, Hooks hooks, QWidget* parent = nullptr);

    WorkRequestBoardStatus status() const { return status_; }
    // Null unless the lane shows its cards.
    TicketBoardLaneCards* cards() const;
    // Null unless the lane shows its empty view.
    BoardEmptyLane* emptyLane() const;

    bool canAccept(const WorkRequest& ticket) const { return ticket.canMoveTo(status_); }

protected:
    bool acceptsId(const QString& id) const override;
    void takeId(const QString& id) override;
    QColor wash(const AppThemeData& theme) const override;
    QColor ink(const AppThemeData& theme) const override;

private:
    void showValue(const AsyncValue<TicketBoardLane>& value);

    ProviderContainer& container_;
    WorkRequestBoardStatus status_;
    RequestTicketAvatarImages* images_;
    Hooks hooks_;
    QPointer<TicketBoardLaneCards> cards_;
    QPointer<BoardEmptyLane> empty_;
    // The query of the value shown: a loading value of another query is a reload (the cards
    // stay), of the same one a refresh (the spinner).
    std::optional<WorkRequestQuery> shownQuery_;
};
