#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "features/task/presentation/providers/task_board_lane.h"
#include "features/task/presentation/widgets/board/task_board_card.h"

#include <functional>

class ProviderContainer;
class RequestTicketAvatarImages;

// The rows of one lane as a list model: one row per task, and while the lane loads a
// further page one more row at the end for the spinner.
class TaskBoardLaneCardsModel : public PaintedLaneModel {
    Q_OBJECT
public:
    explicit TaskBoardLaneCardsModel(QObject* parent = nullptr);

    // A page added at the end inserts rows; anything else is a reset.
    void setLane(const TaskBoardLane& lane);
    const TaskBoardLane& lane() const { return lane_; }
    int taskCount() const { return int(lane_.rows.size()); }
    // Null for the loading row.
    const Task* taskAt(int row) const;

    int cardCount() const override { return taskCount(); }
    bool isLoadingMore() const override { return lane_.isLoadingMore; }
    bool hasNextPage() const override { return lane_.meta.hasNextPage(); }
    const void* cardKey(int row) const override { return taskAt(row); }
    QString cardId(int row) const override;
    QString cardTitle(int row) const override;

private:
    TaskBoardLane lane_;
};

// The task card's layouts, kept per task record.
class TaskBoardLaneCardsDelegate : public PaintedLaneDelegate {
    Q_OBJECT
public:
    TaskBoardLaneCardsDelegate(TaskBoardLaneCardsModel* model, TaskBoardCard::Options options,
                               RequestTicketAvatarImages* images, QObject* parent = nullptr);

    const TaskBoardCard::Layout& layoutAt(int row, const QWidget* view) const;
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
    TaskBoardLaneCardsModel* model_;
    TaskBoardCard::Options options_;
    RequestTicketAvatarImages* images_;
    TaskBoardCard::Style style_;
};

// The cards of one task lane; for the signed-in user's own board they can be dragged onto
// other lanes.
class TaskBoardLaneCards : public PaintedLaneCards {
    Q_OBJECT
public:
    static constexpr char mimeType[] = "application/x-velmora-task-id";

    TaskBoardLaneCards(ProviderContainer& container, TaskBoardLaneKey key,
                       RequestTicketAvatarImages* images, QWidget* parent = nullptr);
    ~TaskBoardLaneCards() override;

    void setLane(const TaskBoardLane& lane);
    TaskBoardLaneCardsModel* cardsModel() const { return model_; }
    TaskBoardLaneCardsDelegate* cardsDelegate() const { return delegate_; }
    TaskBoardLaneKey key() const { return key_; }

    // What a tap on a card does (the board opens the task).
    void setOnOpen(std::function<void(const Task&)> onOpen) { onOpen_ = std::move(onOpen); }

protected:
    bool cardMovable(int row) const override;
    void openCard(int row) override;
    void requestMore() override;
    QColor laneWash() const override;
    QString loadingRowName() const override { return QStringLiteral("taskBoardLaneLoadingRow"); }

private:
    ProviderContainer& container_;
    TaskBoardLaneKey key_;
    TaskBoardLaneCardsModel* model_;
    TaskBoardLaneCardsDelegate* delegate_;
    std::function<void(const Task&)> onOpen_;
};
