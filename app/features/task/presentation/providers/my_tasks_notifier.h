#pragma once

#include "features/task/presentation/providers/my_tasks_state.h"
#include "framework/state/notifier.h"

// The view mode, tab and filters of one scope. Nothing here touches the network: the
// lists and lanes follow the applied query.
class MyTasksNotifier : public Notifier<MyTasksState> {
public:
    explicit MyTasksNotifier(TaskScope scope) : scope_(scope) {}

    void selectViewMode(TaskViewMode mode);
    // An applied status filter follows the tab.
    void selectBoardTab(WorkRequestBoardStatus lane);
    // Blank text clears the draft.
    void setDraftSearch(const std::optional<QString>& text);
    void setDraftCreatorId(const QString& memberId);
    void setDraftAssignee(const TaskMemberChoice& member);
    void setDraftStatus(WorkRequestBoardStatus lane);
    void setDraftPriority(TaskPriority priority);
    // None clears the draft.
    void setDraftStartDate(std::optional<QDate> date);
    void setDraftEndDate(std::optional<QDate> date);
    void toggleDraftLane(TaskLane lane);
    void beginFilterEdit();
    // A chosen status also moves the page to that tab.
    void applyFilters();
    // Keeps the view mode and tab.
    void resetFilters();

protected:
    MyTasksState build(Ref& ref) override;

private:
    TaskScope scope_;
};
