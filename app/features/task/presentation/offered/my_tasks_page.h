#pragma once

#include "features/task/domain/entities/task_enums.h"
#include "features/task/presentation/providers/task_list_state.h"
#include "framework/state/async_value.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonTabBar;
class MyTasksProgressBanner;
class ProviderContainer;
class QStackedLayout;
class TabController;
class TaskBoard;
class TaskListPane;
class TaskViewModeSwitcher;

// The page on which a user works through tasks of one scope: mine ("My Tasks") or those the
// user created for others ("Assigned Tasks"). Desktop size: the view-mode switcher, for mine
// "Assigned Tasks", then "Filter" and, for mine with "create_task", "Create"; the status tabs
// unless the board shows; for mine the progress banner; then the board, list or table.
// Narrow windows: the status tabs and always the list.
class MyTasksPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // What an empty list shows; a plain "No data here" without one.
        std::function<QWidget*()> emptyView;
    };

    MyTasksPage(ProviderContainer& container, TaskScope scope, Options options,
                QWidget* parent = nullptr);
    ~MyTasksPage() override;

    TaskScope scope() const { return scope_; }
    TabController* tabs() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    // Null while hidden.
    CommonButton* assignedTasksButton() const;
    CommonButton* filterButton() const;
    CommonButton* createButton() const;
    MyTasksProgressBanner* banner() const;
    TaskViewModeSwitcher* switcher() const { return switcher_; }
    TaskBoard* board() const;
    // The list or table pane while one shows.
    TaskListPane* listPane() const { return pane_.data(); }
    AsyncValueWidget* listFrame() const { return listFrame_; }
    const Options& options() const { return options_; }
    TaskViewMode shownViewMode() const;
    void openFilterSheet();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void syncTab();
    void onTabChanged(int index);
    void showBody();
    void showList();
    void updateCreate();
    void retranslate();

    ProviderContainer& container_;
    TaskScope scope_;
    Options options_;
    QList<WorkRequestBoardStatus> statuses_;
    QWidget* toolbar_;
    TaskViewModeSwitcher* switcher_;
    CommonButton* assigned_;
    CommonButton* filter_;
    CommonButton* create_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    MyTasksProgressBanner* banner_ = nullptr;
    QStackedLayout* body_;
    QPointer<TaskBoard> board_;
    AsyncValueWidget* listFrame_;
    QPointer<TaskListPane> pane_;
    bool narrow_ = false;
    bool listening_ = false;
    std::optional<std::pair<TaskViewMode, bool>> shownBody_;
};

// The list or the table of one scope's loaded tasks, built for one view mode: the rows (the
// quick-create row first for mine in lists mode), or the table, paging within 320 px of the
// end; the empty view when there is nothing to show. It toasts a failed next page and a
// failed quick creation, and collapses quick creation when the status tab changes.
class TaskListPane : public QWidget {
    Q_OBJECT
public:
    TaskListPane(ProviderContainer& container, TaskScope scope, TaskViewMode mode,
                 std::function<QWidget*()> emptyView, QWidget* parent = nullptr);
    ~TaskListPane() override;

    void setListState(const TaskListState& state);
    TaskViewMode mode() const { return mode_; }
    // Null while another view shows.
    class TaskListView* listView() const;
    class TaskTable* table() const;
    QWidget* emptyView() const;
    QWidget* loadingRow() const;
    // Keeps room under the rows for a floating button (narrow windows).
    void setBottomRoom(int room);
    void setCompact(bool compact);

private:
    void showState(const TaskListState& state);
    void onTableScrolled();

    ProviderContainer& container_;
    TaskScope scope_;
    TaskViewMode mode_;
    std::function<QWidget*()> emptyViewFactory_;
    QStackedLayout* stack_;
    QPointer<class TaskListView> list_;
    QPointer<QWidget> tableFrame_;
    QPointer<class TaskTable> table_;
    QPointer<QWidget> tableLoading_;
    QPointer<QWidget> empty_;
    int bottomRoom_ = 0;
    bool compact_ = false;
};

// Opens the create-task sheet for a stand-alone task; a created task refreshes the scope's
// list (while `context` is still there).
QCoro::Task<void> openCreateTask(QWidget* context, ProviderContainer& container, TaskScope scope);
