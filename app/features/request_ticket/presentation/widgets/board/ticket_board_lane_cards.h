#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "features/request_ticket/presentation/providers/ticket_board_lane.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board_card.h"

#include <functional>
#include <memory>

class ProviderContainer;
class RequestTicketAvatarImages;

// The rows of one ticket lane: one per ticket, and the spinner row while a page loads.
class TicketBoardLaneCardsModel : public PaintedLaneModel {
    Q_OBJECT
public:
    explicit TicketBoardLaneCardsModel(QObject* parent = nullptr);

    // A page added after the same rows inserts rows; anything else is a reset.
    void setLane(const TicketBoardLane& lane);
    const TicketBoardLane& lane() const { return lane_; }
    int ticketCount() const { return int(lane_.rows.size()); }
    // Null past the tickets.
    const WorkRequest* ticketAt(int row) const;

    int cardCount() const override { return ticketCount(); }
    bool isLoadingMore() const override { return lane_.isLoadingMore; }
    bool hasNextPage() const override { return lane_.meta.hasNextPage(); }
    // The same record for a ticket that did not change, whatever list it came in: the lane's
    // states copy their rows, and the layouts are kept by this key.
    const void* cardKey(int row) const override;
    QString cardId(int row) const override;
    QString cardTitle(int row) const override;

private:
    void keepRecords();

    TicketBoardLane lane_;
    QList<std::shared_ptr<const WorkRequest>> records_;
};

class TicketBoardLaneCardsDelegate : public PaintedLaneDelegate {
    Q_OBJECT
public:
    TicketBoardLaneCardsDelegate(TicketBoardLaneCardsModel* model,
                                 RequestTicketAvatarImages* images, QObject* parent = nullptr);

    const TicketBoardCard::Layout& layoutAt(int row, const QWidget* view) const;
    void paintCard(QPainter& painter, const QPointF& origin, int row,
                   const PaintedCardLayout& layout, const QWidget* view,
                   bool forDrag) const override;

protected:
    qreal measureCard(int row) const override;
    int heightFor(int row, qreal measure, int width) const override;
    std::shared_ptr<const PaintedCardLayout> layCard(int row, int width,
                                                     const QWidget* view) const override;
    void restyleCards(const QWidget* view) override;

private:
    TicketBoardLaneCardsModel* model_;
    RequestTicketAvatarImages* images_;
    TicketBoardCard::Style style_;
};

// The cards of one ticket lane. A support ticket under way can be dragged onto another lane
// while no move runs; a tap opens the ticket.
class TicketBoardLaneCards : public PaintedLaneCards {
    Q_OBJECT
public:
    static constexpr char mimeType[] = "application/x-velmora-work-request-id";

    TicketBoardLaneCards(ProviderContainer& container, WorkRequestBoardStatus status,
                         RequestTicketAvatarImages* images, QWidget* parent = nullptr);
    ~TicketBoardLaneCards() override;

    void setLane(const TicketBoardLane& lane);
    TicketBoardLaneCardsModel* cardsModel() const { return model_; }
    TicketBoardLaneCardsDelegate* cardsDelegate() const { return delegate_; }
    WorkRequestBoardStatus status() const { return status_; }

    void setOnOpen(std::function<void(const WorkRequest&)> onOpen) { onOpen_ = std::move(onOpen); }

protected:
    bool cardMovable(int row) const override;
    void openCard(int row) override;
    void requestMore() override;
    QColor laneWash() const override;
    QString loadingRowName() const override { return QStringLiteral("ticketBoardLaneLoadingRow"); }

private:
    ProviderContainer& container_;
    WorkRequestBoardStatus status_;
    TicketBoardLaneCardsModel* model_;
    TicketBoardLaneCardsDelegate* delegate_;
    std::function<void(const WorkRequest&)> onOpen_;
};
