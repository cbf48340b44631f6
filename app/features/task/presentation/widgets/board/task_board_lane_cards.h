#pragma once

#include "features/task/presentation/providers/task_board_lane.h"
#include "features/task/presentation/widgets/board/task_board_card.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class ProviderContainer;
class RequestTicketAvatarImages;
class TaskBoardLaneCardsDelegate;

// The rows of one lane as a list model: one row per task, and while the lane loads a
// further page one more row at the end for the spinner.
class TaskBoardLaneCardsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TaskBoardLaneCardsModel(QObject* parent = nullptr);

    // A page added at the end inserts rows; anything else is a reset.
    void setLane(const TaskBoardLane& lane);
    const TaskBoardLane& lane() const { return lane_; }
    int taskCount() const { return int(lane_.rows.size()); }
    bool isLoadingRow(int row) const { return lane_.isLoadingMore && row == taskCount(); }
    // Null for the loading row.
    const Task* taskAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TaskBoardLane lane_;
};

// Lays a card out once per width and keeps it; the list asks heights first (arithmetic
// only) and the full layout only for the cards it paints.
class TaskBoardLaneCardsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kLoadingRowHeight = 51;

    TaskBoardLaneCardsDelegate(TaskBoardLaneCardsModel* model, TaskBoardCard::Options options,
                               RequestTicketAvatarImages* images, QObject* parent = nullptr);

    // The width every card is laid out at; another width drops the layouts.
    void setCardWidth(int width);
    int cardWidth() const { return width_; }
    // The theme or the language changed: fonts, colours and texts are laid out again.
    // `behind` is what the cards stand on (the lane's wash).
    void restyle(QWidget* view, const QColor& behind);
    // Forgets the tasks that left the lane (their layouts and measures).
    void prune();

    const TaskBoardCard::Layout& layoutAt(int row, const QWidget* view) const;
    int cardHeight(int row) const;
    // Layouts made since the delegate was built, for the benchmark and the tests.
    int layoutsBuilt() const { return built_; }
    // Forgets the painted cards (a picture arrived): the next paint draws them anew.
    void dropImages();

    // The card being dragged out, painted at 35 %; empty for none.
    void setDraggedId(const QString& id) { draggedId_ = id; }
    void setFocusShown(bool shown) { focusShown_ = shown; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Measured {
        qreal titleAdvance = 0;
        std::shared_ptr<const TaskBoardCard::Layout> layout;
        // The card as last painted, for the cards on screen and a few around them; made on
        // the second paint at a width (a resize paints each card once, a scroll many times).
        QPixmap image;
        bool paintedOnce = false;
    };
    Measured& measuredOf(const Task& task) const;
    const QPixmap& imageAt(int row, const QWidget* view) const;

    TaskBoardLaneCardsModel* model_;
    TaskBoardCard::Options options_;
    RequestTicketAvatarImages* images_;
    TaskBoardCard::Style style_;
    // Painted cards stand on it, so they copy to the screen without blending.
    QColor behind_;
    int width_ = 260;
    // Keyed by the task record, which the lane's rows share and never change in place.
    mutable QHash<const Task*, Measured> measured_;
    mutable int built_ = 0;
    // The tasks whose painted card is kept, oldest first.
    mutable QList<const Task*> imaged_;
    QString draggedId_;
    bool focusShown_ = false;
};

// The cards of one lane: one painted list, no widget per card. It asks for the lane's next
// page whenever its end comes within 200 px (on scrolling, on every change of its size or
// content, the first layout included); for the signed-in user's own board its cards can be
// dragged onto other lanes.
class TaskBoardLaneCards : public QListView {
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
    // Whether the card of `row` can start a drag now.
    bool canDrag(int row) const;
    // Opens the card of `row` as a tap does.
    void openRow(int row);
    // The cards on screen: the first row and how many.
    std::pair<int, int> visibleCards() const;
    QRect cardRect(int row) const;
    // The task being dragged out of this lane; empty for none.
    QString draggedId() const { return draggedId_; }
    // The pixmap a drag of `row` carries (the card at its width).
    QPixmap dragPixmap(int row) const;

    // The check run on every scroll and change of geometry.
    void maybeLoadMore();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startCardDrag(int row, const QPoint& grabbedAt);
    void scheduleLoadCheck();
    void syncLoadingRow();

    ProviderContainer& container_;
    TaskBoardLaneKey key_;
    TaskBoardLaneCardsModel* model_;
    TaskBoardLaneCardsDelegate* delegate_;
    std::function<void(const Task&)> onOpen_;
    QPointer<QWidget> loadingRow_;
    bool moving_ = false;
    bool loadCheckQueued_ = false;
    int pressedRow_ = -1;
    QPoint pressedAt_;
    bool dragged_ = false;
    QString draggedId_;
};
