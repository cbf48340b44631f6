#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task.h"
#include "features/task/domain/entities/task_enums.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class ProviderContainer;
class QScrollArea;
class RequestTicketAvatarImages;
class TaskBoardLaneView;

// The board view of a scope's tasks: one lane per board status of the scope (only the
// filtered one while a status filter is applied) side by side, 16 px apart and all of one
// width, scrolling sideways when they do not fit. A move the server refused shows as a toast.
class TaskBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinLaneWidth = 260;
    static constexpr int kLaneGap = 16;

    TaskBoard(ProviderContainer& container, TaskScope scope, QWidget* parent = nullptr);
    ~TaskBoard() override;

    // The width of every lane for `laneCount` lanes in `available` px: the larger of 260 and
    // floor((available − 16 × (laneCount − 1)) / laneCount); 260 when the width is unbounded
    // or not a number.
    static int laneWidthFor(int laneCount,
                            double available = std::numeric_limits<double>::infinity());

    TaskScope scope() const { return scope_; }
    const QList<TaskBoardLaneView*>& lanes() const { return lanes_; }
    TaskBoardLaneView* lane(WorkRequestBoardStatus status) const;
    QScrollArea* scrollArea() const { return scroll_; }
    int laneWidth() const;

    // What a tap on a card does; the task detail page unless a host says otherwise.
    void setTaskOpener(std::function<void(const Task&)> open);
    // What a drop on the rejected lane opens; the reject side sheet unless a host says otherwise.
    void setRejectSheetOpener(std::function<void(const QString& taskId)> open);
    // A task any lane of the board lists.
    std::optional<Task> findTask(const QString& id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLanes(const QList<WorkRequestBoardStatus>& statuses);
    void placeLanes();
    void showMoveError(const std::optional<QString>& error);

    ProviderContainer& container_;
    TaskScope scope_;
    RequestTicketAvatarImages* images_;
    QScrollArea* scroll_;
    QWidget* row_;
    QList<WorkRequestBoardStatus> statuses_;
    QList<TaskBoardLaneView*> lanes_;
    std::function<void(const Task&)> openTask_;
    std::function<void(const QString&)> openRejectSheet_;
};
