#pragma once

#include "common_widget/board/board_lane_parts.h"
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
class TaskBoardLaneHeader : public BoardLaneHeader {
    Q_OBJECT
public:
    explicit TaskBoardLaneHeader(WorkRequestBoardStatus status, QWidget* parent = nullptr);
};

// A lane without tasks: "No data here" inside a dashed outline in the lane's colour.
class TaskBoardEmptyLane : public BoardEmptyLane {
    Q_OBJECT
public:
    explicit TaskBoardEmptyLane(WorkRequestBoardStatus status, QWidget* parent = nullptr);
};

// One board column: the header over a rounded box in the lane's wash that shows the lane's
// value (spinner, error with a retry of this lane, the cards or the empty view). On the
// signed-in user's own board it takes the cards that may move into it.
class TaskBoardLaneView : public BoardLaneBox {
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
    TaskBoardLaneHeader* header() const {
        return static_cast<TaskBoardLaneHeader*>(BoardLaneBox::header());
    }
    // Null unless the lane shows its cards.
    TaskBoardLaneCards* cards() const;
    // Null unless the lane shows its empty view.
    TaskBoardEmptyLane* emptyLane() const;

    // The drop test: whether this lane takes `task`.
    bool canAccept(const Task& task) const;
    // Drops `task` here: nothing when refused; the reject sheet for the rejected lane;
    // else the move. True when the lane took it.
    bool drop(const Task& task);

protected:
    bool acceptsId(const QString& id) const override;
    void takeId(const QString& id) override;
    QColor wash(const AppThemeData& theme) const override;
    QColor ink(const AppThemeData& theme) const override;

private:
    void showValue(const AsyncValue<TaskBoardLane>& value);
    void take(const Task& task);

    ProviderContainer& container_;
    TaskBoardLaneKey key_;
    RequestTicketAvatarImages* images_;
    Hooks hooks_;
    QPointer<TaskBoardLaneCards> cards_;
    QPointer<TaskBoardEmptyLane> empty_;
    // The query of the value shown: a loading value of another query is a reload (the
    // cards stay), of the same one a refresh (the spinner).
    std::optional<TaskQuery> shownQuery_;
};
