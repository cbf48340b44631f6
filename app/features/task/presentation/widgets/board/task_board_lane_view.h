#pragma once

#include "features/task/domain/entities/task_query.h"
#include "features/task/presentation/providers/task_board_lane.h"
#include "framework/state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class ElidedLabel;
class ProviderContainer;
class RequestTicketAvatarImages;
class TaskBoardLaneCards;
struct Task;

// The status colour of a lane: its header dot and its empty-lane outline and text.
QColor taskBoardLaneStatusColor(WorkRequestBoardStatus status);

// A lane's header: the status dot, the title and, once the count is known, a round badge.
class TaskBoardLaneHeader : public QWidget {
    Q_OBJECT
public:
    explicit TaskBoardLaneHeader(WorkRequestBoardStatus status, QWidget* parent = nullptr);

    void setCount(std::optional<qint64> count);
    std::optional<qint64> count() const { return count_; }
    QString title() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int badgeWidth() const;

    WorkRequestBoardStatus status_;
    ElidedLabel* title_;
    std::optional<qint64> count_;
};

// A lane without tasks: "No data here" inside a dashed outline in the lane's colour.
class TaskBoardEmptyLane : public QWidget {
    Q_OBJECT
public:
    explicit TaskBoardEmptyLane(WorkRequestBoardStatus status, QWidget* parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    WorkRequestBoardStatus status_;
};

// One board column: the header over a rounded box in the lane's wash that shows the lane's
// value (spinner, error with a retry of this lane, the cards or the empty view). On the
// signed-in user's own board it takes the cards that may move into it.
class TaskBoardLaneView : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The task a drag carries, by its id (any lane of the board).
        std::function<std::optional<Task>(const QString& id)> findTask;
        std::function<void(const Task& task)> openTask;
        std::function<void(const QString& taskId)> openRejectSheet;
    };

    TaskBoardLaneView(ProviderContainer& container, TaskBoardLaneKey key,
                      RequestTicketAvatarImages* images, Hooks hooks, QWidget* parent = nullptr);

    TaskBoardLaneKey key() const { return key_; }
    TaskBoardLaneHeader* header() const { return header_; }
    AsyncValueWidget* body() const { return body_; }
    // Null unless the lane shows its cards.
    TaskBoardLaneCards* cards() const;
    // Null unless the lane shows its empty view.
    TaskBoardEmptyLane* emptyLane() const;

    // The drop test: whether this lane takes `task`.
    bool canAccept(const Task& task) const;
    // Drops `task` here: nothing when refused; the reject sheet for the rejected lane;
    // else the move. True when the lane took it.
    bool drop(const Task& task);
    // True while a drag this lane accepts is held over it (its border shows the ink).
    bool isDropHighlighted() const { return dropHover_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showValue(const AsyncValue<TaskBoardLane>& value);
    std::optional<Task> draggedTask(const QMimeData* mime) const;
    void setDropHover(bool hover);

    ProviderContainer& container_;
    TaskBoardLaneKey key_;
    RequestTicketAvatarImages* images_;
    Hooks hooks_;
    TaskBoardLaneHeader* header_;
    AsyncValueWidget* body_;
    QPointer<TaskBoardLaneCards> cards_;
    QPointer<TaskBoardEmptyLane> empty_;
    // The query of the value shown: a loading value of another query is a reload (the
    // cards stay), of the same one a refresh (the spinner).
    std::optional<TaskQuery> shownQuery_;
    bool dropHover_ = false;
};
