/*
 * Runs the tasks page, its list rows and its filter sheet as real widgets over a fake backend and
 * a clock that the tests move by hand. A test seeds the world, permissions or view mode first,
 * then calls open(), which builds the page and waits for its first content. After that it acts
 * through the widgets or through the page's notifier, lets the work finish with settle or idle,
 * and checks widgets, toasts and recorded requests. FilterScreen adds opening and closing the
 * sheet to the same screen.
 */
#include "task_pages_fixture.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/async_value_widget.h"
#include "features/task/presentation/offered/my_tasks_page.h"
#include "features/task/presentation/pages/task_detail_page.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_row.h"
#include "features/task/presentation/widgets/task_filter_side_sheet.h"
#include "features/task/presentation/widgets/task_list_row.h"
#include "features/task/presentation/widgets/task_table.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

// A task page of one scope in the navigator's home.
struct TasksScreen : PagesScreen {
    // Nothing is built here beyond the base screen. The gap before open() is where tests add tasks
    // or choose a tab or view mode that the page must find when it first appears.
    explicit TasksScreen(TaskScope scope = TaskScope::mine, int width = 1280,
                         QSet<QString> slugs = allSlugs())
        : PagesScreen(width, std::move(slugs)), scope(scope) {}

    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void open() {
        auto* column = new QVBoxLayout(home);
        column->setContentsMargins(0, 0, 0, 0);
        MyTasksPage::Options options;
        // The object name lets a test tell this view from anything the page might show by itself.
        options.emptyView = [] {
            auto* empty = new QLabel(QStringLiteral("No data here"));
            empty->setObjectName(QStringLiteral("emptyTasks"));
            return empty;
        };
        page = new MyTasksPage(container, scope, std::move(options), home);
        column->addWidget(page);
        // Either sign counts as ready: the list frame showing data, or a board, which is there in
        // place of the list in some view modes.
        ASSERT_TRUE(settle([this] {
            return page->listFrame()->shown() == AsyncValueWidget::Shown::data ||
                   page->board() != nullptr;
        }));
    }
    // Reads the notifier for this screen's scope from the container the page is given, so it can
    // be used before the page exists and a change made here reaches the page.
    MyTasksNotifier& tasks() { return container.read(myTasksNotifierProvider(scope)); }
    // Null when the page has no list pane, and also when the pane has no list view, for example
    // while it shows the empty view.
    TaskListView* list() const { return page->listPane() ? page->listPane()->listView() : nullptr; }
    // Gives the ids in the order shown. A missing list view also gives an empty result, so tests
    // that care about the difference check list() first.
    QStringList listedIds() const {
        QStringList ids;
        if (TaskListView* view = list()) {
            for (int i = 0; i < view->taskCount(); ++i) {
                ids << view->taskAt(i).id;
            }
        }
        return ids;
    }
    // Ids run from t1 to the count given, which is what the expected id lists below rely on.
    // Calling it twice on one screen would repeat ids.
    void addMine(int count, const QString& lane = QStringLiteral("todo")) {
        for (int i = 1; i <= count; ++i) {
            world.add({.id = QStringLiteral("t%1").arg(i), .lane = lane});
        }
    }

    TaskScope scope;
    MyTasksPage* page = nullptr;
};

} // namespace

// The quick create row stands in for the empty view only when the scope is mine and the mode is
// lists. Each of the other three combinations changes one or both of these and gets the empty
// view.
TEST(MyTasksPageTest, AnEmptyListShowsTheQuickCreateRowForMineAndTheEmptyViewOtherwise) {
    struct Case {
        TaskScope scope;
        TaskViewMode mode;
        bool quickRow;
    };
    for (const Case& c : {Case{TaskScope::mine, TaskViewMode::lists, true},
                          Case{TaskScope::createdByMe, TaskViewMode::lists, false},
                          Case{TaskScope::mine, TaskViewMode::table, false},
                          Case{TaskScope::createdByMe, TaskViewMode::table, false}}) {
        TasksScreen s(c.scope);
        // Chosen before open() so that the page comes up in this mode and does not switch to it
        // afterwards.
        s.tasks().selectViewMode(c.mode);
        s.open();
        ASSERT_NE(s.page->listPane(), nullptr);
        if (c.quickRow) {
            ASSERT_NE(s.list(), nullptr);
            // The list view exists although it holds no task, because the quick create row needs a
            // list to sit in. The row itself is not counted as a task.
            EXPECT_EQ(s.list()->taskCount(), 0);
            QWidget* quick = s.list()->quickCreateRow();
            ASSERT_NE(qobject_cast<QuickCreateTaskRow*>(quick), nullptr);
            // Shown over the list's first slot, with its hint to open it.
            EXPECT_TRUE(quick->isVisible());
            // Measured against the viewport and not the view, because the viewport is the area the
            // rows fill once frame and scroll bar are taken off.
            EXPECT_EQ(quick->width(), s.list()->viewport()->width());
            auto* hint = quick->findChild<QAbstractButton*>();
            ASSERT_NE(hint, nullptr);
            EXPECT_TRUE(hint->isVisible());
            EXPECT_GT(hint->height(), 0) << quick->height();
            EXPECT_EQ(s.page->listPane()->emptyView(), nullptr);
        } else {
            ASSERT_NE(s.page->listPane()->emptyView(), nullptr) << int(c.scope) << int(c.mode);
            EXPECT_EQ(s.page->listPane()->emptyView()->objectName(), "emptyTasks");
        }
    }
}

TEST(MyTasksPageTest, TheScopesHaveTheirTabsAndTheTabAndTheStatusFilterFollowEachOther) {
    TasksScreen mine(TaskScope::mine);
    mine.open();
    EXPECT_EQ(mine.page->tabBar()->labels(),
              (QStringList{"Pending", "To Do List", "Ongoing", "Completed", "Rejected"}));
    // Mine opens on To Do List, the second tab, while the created scope below opens on its first
    // tab.
    EXPECT_EQ(mine.page->tabs()->index(), 1);

    TasksScreen created(TaskScope::createdByMe);
    created.open();
    EXPECT_EQ(created.page->tabBar()->labels(),
              (QStringList{"Pending", "Ongoing", "Completed", "Rejected"}));
    EXPECT_EQ(created.page->tabs()->index(), 0);

    // A status applied in the filter moves the tab bar.
    created.tasks().beginFilterEdit();
    // The draft holds the choice until applyFilters, so it is the apply that moves the tab.
    // Completed is at index 2 here because this scope has no To Do List tab.
    created.tasks().setDraftStatus(Lane::completed);
    created.tasks().applyFilters();
    created.idle();
    EXPECT_EQ(created.page->tabs()->index(), 2);
    // A tab the user picks is the state's tab.
    created.page->tabs()->setIndex(1);
    // The pick goes from the tab bar to the state and must not bounce back: index 1 is Ongoing in
    // this scope, and both sides have to agree on it afterwards.
    created.idle();
    EXPECT_EQ(created.tasks().state().boardTab, Lane::ongoing);
    EXPECT_EQ(created.page->tabs()->index(), 1);
}

TEST(MyTasksPageTest, CreateAndAssignedTasksButtonsShowByScopeAndPermission) {
    struct Case {
        TaskScope scope;
        bool createTask;
        bool create;
        bool assigned;
    };
    // The third case holds the create permission and still expects no create button, so the scope
    // decides before the permission does. The second removes the permission and must leave the
    // assigned tasks button alone.
    for (const Case& c :
         {Case{TaskScope::mine, true, true, true}, Case{TaskScope::mine, false, false, true},
          Case{TaskScope::createdByMe, true, false, false}}) {
        QSet<QString> slugs = PagesScreen::allSlugs();
        if (!c.createTask) {
            slugs.remove(QStringLiteral("create_task"));
        }
        TasksScreen s(c.scope, 1280, slugs);
        s.open();
        EXPECT_EQ(s.page->createButton() != nullptr, c.create) << int(c.scope) << c.createTask;
        EXPECT_EQ(s.page->assignedTasksButton() != nullptr, c.assigned);
        EXPECT_NE(s.page->filterButton(), nullptr);
        EXPECT_EQ(s.page->banner() != nullptr, c.scope == TaskScope::mine);
    }
    // Losing the permission while shown hides the button.
    TasksScreen s;
    s.open();
    ASSERT_NE(s.page->createButton(), nullptr);
    QSet<QString> fewer = PagesScreen::allSlugs();
    fewer.remove(QStringLiteral("create_task"));
    // The button has to be gone as soon as the permissions change, since the check that follows
    // does not wait.
    s.setPermissions(fewer);
    EXPECT_EQ(s.page->createButton(), nullptr);
}

TEST(MyTasksPageTest, TheNextPageLoadsWithin320PxOfTheEndAndNotAt321) {
    TasksScreen s;
    s.addMine(40);
    s.open();
    ASSERT_NE(s.list(), nullptr);
    // One page holds 30 tasks, so 10 of the 40 are left for the second request.
    ASSERT_EQ(s.list()->taskCount(), 30);
    // A fixed height keeps the scroll range independent of how the window lays out the page.
    s.list()->resize(s.list()->width(), 500);
    s.idle();
    QScrollBar* bar = s.list()->verticalScrollBar();
    // The range must be well over 321 px. Otherwise the positions below would be clamped at 0, and
    // the untouched list would already be close enough to its end to load more.
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(bar->maximum() - 321);
    s.idle();
    EXPECT_EQ(s.world.listRequestsWith({"page=2"}), 0);
    // The distance to the end is maximum minus value, so this single pixel takes it from 321 to
    // 320, the first distance that loads.
    bar->setValue(bar->maximum() - 320);
    ASSERT_TRUE(s.settle([&s] { return s.list()->taskCount() == 40; }));
    // Reaching the limit asks for the page once, although the loading itself also changes the
    // scroll range.
    EXPECT_EQ(s.world.listRequestsWith({"page=2"}), 1);
}

TEST(MyTasksPageTest, ChangingTheTabCollapsesTheOpenQuickCreateRow) {
    TasksScreen s;
    s.open();
    // The quick create state is kept per scope, so this must name the scope the screen was built
    // with.
    QuickCreateTaskNotifier& quick =
        s.container.read(quickCreateTaskNotifierProvider(TaskScope::mine));
    quick.expand();
    quick.setTitle(QStringLiteral("Half typed"));
    s.idle();
    ASSERT_TRUE(quick.state().isExpanded);
    // Leaving the tab drops the typed title together with the open row, so a half-written task
    // does not turn up under another lane.
    s.page->tabs()->setIndex(2);
    s.idle();
    EXPECT_FALSE(quick.state().isExpanded);
    EXPECT_TRUE(quick.state().title.isEmpty());
}

TEST(MyTasksPageTest, OnANarrowWindowAViewModeChosenEarlierGivesWayToTheList) {
    TasksScreen s(TaskScope::mine, 600);
    // Set before the page exists, as if it had been chosen in a wider window. The narrow page
    // writes lists back into the state, so the choice is replaced and not merely hidden.
    s.tasks().selectViewMode(TaskViewMode::table);
    s.open();
    s.idle();
    EXPECT_EQ(s.tasks().state().viewMode, TaskViewMode::lists);
    EXPECT_NE(s.list(), nullptr);
    // isVisibleTo asks whether the tab bar would show if the page did, so the answer does not
    // depend on the window.
    EXPECT_TRUE(s.page->tabBar()->isVisibleTo(s.page));
    EXPECT_EQ(s.page->filterButton(), nullptr) << "the narrow page's app bar carries the actions";
}

// ---- rows

TEST(TaskListRowTest, CompletingInToDoListPlaysTheLeaveAndRemovesTheRowAfter850Ms) {
    TasksScreen s;
    s.addMine(3);
    s.open();
    ASSERT_EQ(s.listedIds(), (QStringList{"t1", "t2", "t3"}));
    // A click on the first row's tick.
    TaskListView* view = s.list();
    // Task index and model row differ because the quick create row takes the first row of the
    // model.
    const int row = view->rowOfTask(0);
    // The layout gives the tick relative to its own row, so it is shifted by the row's position to
    // get viewport coordinates.
    const QRectF tick = view->layoutAt(row).tick.translated(
        view->visualRect(view->model()->index(row, 0)).topLeft());
    // Sent to the viewport, since that is the widget of an item view that receives mouse events.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, tick.center().toPoint());
    ASSERT_TRUE(s.settle([&s] { return !s.toasts.texts().isEmpty(); }));
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Success"});
    EXPECT_EQ(s.h.backend.requestsTo("/tasks/t1/complete", "POST").size(), 1);
    ASSERT_EQ(view->leavingShown(), QList<QString>{"t1"});
    // 840 ms is just short of the 850 ms the leave lasts, so the row must still be listed. The
    // further 30 ms bring it to 870 and the row goes.
    s.h.time.advance(840);
    s.idle();
    EXPECT_TRUE(s.listedIds().contains("t1")) << "still sliding out";
    s.h.time.advance(30);
    s.idle();
    EXPECT_EQ(s.listedIds(), (QStringList{"t2", "t3"}));
    EXPECT_TRUE(view->leavingShown().isEmpty());
}

TEST(TaskListRowTest, InTheCompletedTabACompletedRowStays) {
    TasksScreen s;
    s.addMine(2, QStringLiteral("completed"));
    // Makes t1 an open task in the completed lane, so ticking it has something to complete.
    s.world.tasks[0]["status"] = "open";
    s.tasks().selectBoardTab(Lane::completed);
    s.open();
    ASSERT_EQ(s.listedIds(), (QStringList{"t1", "t2"}));
    s.list()->tick(0);
    ASSERT_TRUE(s.settle([&s] { return !s.toasts.texts().isEmpty(); }));
    // Longer than the 850 ms of a leave, so a row that was going to be removed would be gone by
    // the check.
    s.h.time.advance(1000);
    s.idle();
    EXPECT_EQ(s.listedIds(), (QStringList{"t1", "t2"}));
    EXPECT_TRUE(s.list()->leavingShown().isEmpty());
    EXPECT_TRUE(TaskListRow::isDone(s.list()->taskAt(0)));
}

TEST(TaskListRowTest, ATaskNeedingProofOpensItsDetailAndCompletesNothing) {
    TasksScreen s;
    s.world.add({.id = "t1", .requiresProof = true});
    s.open();
    // The tick takes another path for such a task: it opens the detail page, and no completion
    // request may reach the backend.
    s.list()->tick(0);
    ASSERT_TRUE(s.settle([&s] { return s.shown<TaskDetailPage>() != nullptr; }));
    EXPECT_EQ(s.shown<TaskDetailPage>()->taskId(), "t1");
    EXPECT_TRUE(s.h.backend.requestsTo("/tasks/t1/complete", "POST").isEmpty());
}

TEST(TaskListRowTest, AFailedCompletionToastsTheMessageAndKeepsTheRow) {
    TasksScreen s;
    s.addMine(2);
    s.open();
    // Set after open() so that only the completion is refused. The backend's own message is
    // expected in the toast, word for word.
    s.world.refuseWrite = QStringLiteral("The task was closed meanwhile.");
    s.list()->tick(1);
    ASSERT_TRUE(s.settle([&s] { return !s.toasts.texts().isEmpty(); }));
    EXPECT_EQ(s.toasts.texts(ToastKind::error), QStringList{"The task was closed meanwhile."});
    // Waits past the leave time, which shows that a refused completion does not remove the row
    // late either.
    s.h.time.advance(1000);
    s.idle();
    EXPECT_EQ(s.listedIds(), (QStringList{"t1", "t2"}));
}

TEST(TaskListRowTest, TheMetaRowFallsBackToClientProjectOrADash) {
    // The names are filled in from the weakest to the strongest, so each check shows the new one
    // replacing the one before: dash, project, client, then department.
    Task task;
    // value(0) gives a default pair when the list is empty, so a missing item fails the comparison
    // and does not stop the run.
    EXPECT_EQ(TaskListRow::metaItems(task).value(0).second, "—");
    task.projectName = QStringLiteral("Yard B");
    EXPECT_EQ(TaskListRow::metaItems(task).value(0).second, "Yard B");
    task.clientName = QStringLiteral("Mandalay Cement");
    EXPECT_EQ(TaskListRow::metaItems(task).value(0).second, "Mandalay Cement");
    task.departmentName = QStringLiteral("Logistics");
    const auto items = TaskListRow::metaItems(task);
    // Project, client and department are all set by now, yet only one item may appear: the names
    // replace each other and are not listed side by side.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).second, "Logistics") << "position and department win over the client";
}

TEST(TaskListRowTest, TheLeaveSlidesAndFadesOverSeventyPercentAndCollapsesOverTheLastForty) {
    using namespace task_row_leave;
    struct Case {
        std::int64_t ms;
        double progress;
    };
    // The row stands still for the first 400 ms and then moves for 450 ms. At 715 ms, 315 of the
    // 450 have passed, which is 0.7, and at 850 ms the progress is 1.
    for (const Case& c : {Case{0, 0}, Case{400, 0}, Case{400 + 315, 0.7}, Case{850, 1}}) {
        EXPECT_NEAR(progressAt(c.ms), c.progress, 1e-9) << c.ms;
    }
    EXPECT_DOUBLE_EQ(opacityAt(0.7), 0.0);
    EXPECT_DOUBLE_EQ(slideAt(0.7), kSlideWidths);
    // The height starts to shrink at 0.6, before the slide and fade end at 0.7, so the two overlap
    // for a tenth of the progress.
    EXPECT_DOUBLE_EQ(heightFactorAt(0.6), 1.0);
    EXPECT_DOUBLE_EQ(heightFactorAt(1.0), 0.0);
    // Only asks that some height is left halfway through the collapse, which leaves the shape of
    // the curve open.
    EXPECT_GT(heightFactorAt(0.8), 0.0);
}

// ---- the filter sheet

namespace {

struct FilterScreen : TasksScreen {
    using TasksScreen::TasksScreen;
    // Returns null if the sheet never shows, so callers assert on the result before using it.
    TaskFilterSheet* openSheet() {
        // Keeps the running task so that closeSheet can wait for it. Opening again replaces the
        // task of the previous opening.
        sheetTask.emplace(showTaskFilterSideSheet(page, container, scope));
        settle([this] { return shown<TaskFilterSheet>() != nullptr; });
        return shown<TaskFilterSheet>();
    }
    // Needs a sheet that is showing and was opened through openSheet, as it uses both the sheet
    // and the stored task without checking them.
    void closeSheet() {
        shown<TaskFilterSheet>()->closeButton()->click();
        // Waits for the task that showed the sheet to finish, so the next opening does not overlap
        // with this one.
        settle([this] { return sheetTask->isDone(); });
    }
    std::optional<TaskResult<void>> sheetTask;
};

} // namespace

TEST(TaskFilterSheetTest, FieldsFollowTheScopeAndStartEmpty) {
    FilterScreen mine(TaskScope::mine);
    mine.open();
    TaskFilterSheet* sheet = mine.openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->creatorField(), nullptr);
    EXPECT_EQ(sheet->assigneeField(), nullptr);
    EXPECT_FALSE(sheet->resetButton()->hasAction());
    EXPECT_FALSE(sheet->searchButton()->canPress());
    EXPECT_FALSE(sheet->internalBox()->value());

    FilterScreen created(TaskScope::createdByMe);
    created.open();
    sheet = created.openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->creatorField(), nullptr);
    ASSERT_NE(sheet->assigneeField(), nullptr);
    EXPECT_EQ(sheet->heading()->text(), "Filter");
}

TEST(TaskFilterSheetTest, OnlyARealChangeEnablesSearchAndAbandonedEditsDoNotComeBack) {
    FilterScreen s;
    s.open();
    TaskFilterSheet* sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    // The draft text is not empty, but blanks alone do not count as a change, so there is still
    // nothing to search for.
    s.tasks().setDraftSearch(QStringLiteral("   "));
    s.idle();
    EXPECT_FALSE(sheet->searchButton()->canPress()) << "spaces are no search";
    s.tasks().setDraftPriority(TaskPriority::high);
    s.idle();
    EXPECT_TRUE(sheet->searchButton()->canPress());
    EXPECT_TRUE(sheet->resetButton()->hasAction());
    // Closed without searching: the list keeps its query, the next opening starts afresh.
    s.closeSheet();
    // The applied priority is separate from the draft and must not have taken over the abandoned
    // choice.
    EXPECT_EQ(s.tasks().state().priority, std::nullopt);
    sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    // Opening the sheet again starts a new draft from the applied filters, which drops the high
    // priority set earlier.
    EXPECT_EQ(s.tasks().state().draftPriority, std::nullopt);
    EXPECT_FALSE(sheet->searchButton()->canPress());
}

TEST(TaskFilterSheetTest, ResetReloadsAtOnceKeepsTheTabAndEmptiesTheTitleField) {
    FilterScreen s;
    s.addMine(2);
    s.open();
    s.tasks().beginFilterEdit();
    s.tasks().setDraftSearch(QStringLiteral("Task"));
    s.tasks().applyFilters();
    // The filtered request has to arrive before the tab changes, so that the requests counted
    // later belong to the reset.
    ASSERT_TRUE(s.settle([&s] { return s.world.listRequestsWith({"search=Task"}) == 1; }));
    s.page->tabs()->setIndex(2);
    s.idle();
    TaskFilterSheet* sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleField()->text(), "Task");
    // Counted just before the click, so any growth comes from Reset itself and not from the search
    // or the tab change.
    const int before = int(s.world.listRequests().size());
    sheet->resetButton()->click();
    ASSERT_TRUE(s.settle([&] { return int(s.world.listRequests().size()) > before; }));
    EXPECT_EQ(s.shown<TaskFilterSheet>(), sheet) << "the sheet stays open";
    EXPECT_EQ(sheet->titleField()->text(), "");
    // Reset clears the filters but not the lane: index 2 is Ongoing for mine, and the last request
    // must still carry it while the search is gone.
    EXPECT_EQ(s.tasks().state().boardTab, Lane::ongoing);
    const FakeHttpRequest last = s.world.listRequests().last();
    EXPECT_FALSE(last.query.hasQueryItem("search"));
    EXPECT_EQ(last.query.queryItemValue("board_status"), "ongoing");
}

TEST(TaskFilterSheetTest, AStartDateAfterTheEndDateIsSentAsChosen) {
    FilterScreen s;
    s.open();
    TaskFilterSheet* sheet = s.openSheet();
    ASSERT_NE(sheet, nullptr);
    // The start lies 19 days after the end on purpose. The two dates are neither swapped nor
    // refused, and each reaches the request as it was picked.
    s.tasks().setDraftStartDate(QDate(2026, 12, 20));
    s.tasks().setDraftEndDate(QDate(2026, 12, 1));
    s.tasks().toggleDraftLane(TaskLane::external);
    s.idle();
    sheet->searchButton()->click();
    ASSERT_TRUE(
        s.settle([&s] { return s.world.listRequestsWith({"created_from=2026-12-20"}) == 1; }));
    const FakeHttpRequest last = s.world.listRequests().last();
    EXPECT_EQ(last.query.queryItemValue("created_to"), "2026-12-01");
    // Decoded fully because the brackets in the parameter name may be percent-encoded in the raw
    // query.
    EXPECT_TRUE(last.query.toString(QUrl::FullyDecoded).contains("lane[]=external"))
        << last.query.toString(QUrl::FullyDecoded).toStdString();
    EXPECT_EQ(s.shown<TaskFilterSheet>(), nullptr) << "Search closes the sheet";
}

TEST(TaskListRowTest, TheQuickCreateRowStaysShownOverTheFirstSlotAsRowsArriveAndGo) {
    TasksScreen s;
    s.addMine(3);
    s.open();
    TaskListView* view = s.list();
    ASSERT_NE(view, nullptr);
    QWidget* quick = view->quickCreateRow();
    ASSERT_NE(quick, nullptr);
    EXPECT_TRUE(quick->isVisible());
    // The first row of the model is a slot kept free for the quick create widget, which has to lie
    // exactly over it and end before the first task begins.
    EXPECT_EQ(quick->geometry().top(), view->visualRect(view->model()->index(0, 0)).top());
    EXPECT_LE(quick->geometry().bottom(), view->visualRect(view->model()->index(1, 0)).top());
    // It is drawn: its hint's outline and text show over the slot.
    const QImage drawn = view->viewport()->grab(quick->geometry()).toImage();
    // Takes the background colour from the middle column, three pixels above the bottom edge.
    // Every pixel that differs from it counts as ink.
    const QRgb corner = drawn.pixel(drawn.width() / 2, drawn.height() - 3);
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            inked += drawn.pixel(x, y) != corner ? 1 : 0;
        }
    }
    // A widget can report itself visible and paint nothing. A blank slot would count no ink, while
    // the outline and text give well over 200 pixels.
    EXPECT_GT(inked, 200);
    view->tick(0);
    ASSERT_TRUE(s.settle([&s] { return !s.toasts.texts().isEmpty(); }));
    // Past the 850 ms of the leave, so the first task is gone and the rows below have moved up.
    s.h.time.advance(900);
    s.idle();
    EXPECT_EQ(s.listedIds(), (QStringList{"t2", "t3"}));
    EXPECT_TRUE(quick->isVisible());
    // It must be the same widget and not a rebuilt one, as quick still points to it.
    EXPECT_EQ(view->quickCreateRow(), quick);
}

TEST(TaskListRowTest, ScreenReadersFindTheQuickCreateRowAndTheRowsUnderTheirTitles) {
    TasksScreen s;
    s.addMine(2);
    s.open();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(s.list());
    ASSERT_NE(list, nullptr);
    // Two tasks and the quick create row, which comes first, so task i is child i + 1.
    ASSERT_EQ(list->childCount(), 3);
    // The quick create row is a real widget and is exposed as itself, while the task rows are
    // reached as list items named by their title.
    EXPECT_EQ(list->child(0)->object(), s.list()->quickCreateRow());
    EXPECT_EQ(list->indexOfChild(list->child(0)), 0);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), "Task t1");
    EXPECT_EQ(list->child(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), "Task t2");
}

TEST(MyTasksPageTest, AssignedTasksOpensTheCreatorsListWithoutCreateAndClosesByItsBackControl) {
    TasksScreen s;
    // Created by u1 for someone else and left in pending, the tab the created scope opens on, so
    // it shows without changing tabs.
    s.world.add({.id = "g1", .lane = "pending", .assigneeId = "u2", .createdBy = "u1"});
    s.open();
    ASSERT_NE(s.page->assignedTasksButton(), nullptr);
    s.page->assignedTasksButton()->click();
    // The first page may still be among those shown, so the new one is found by its scope. Its
    // pane or list view can be missing while it loads, hence the null checks before counting.
    ASSERT_TRUE(s.settle([&s] {
        for (MyTasksPage* page : s.allShown<MyTasksPage>()) {
            if (page->scope() == TaskScope::createdByMe && page->listPane() &&
                page->listPane()->listView()) {
                return page->listPane()->listView()->taskCount() == 1;
            }
        }
        return false;
    }));
    MyTasksPage* created = nullptr;
    for (MyTasksPage* page : s.allShown<MyTasksPage>()) {
        if (page->scope() == TaskScope::createdByMe) {
            created = page;
        }
    }
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->createButton(), nullptr);
    EXPECT_EQ(created->assignedTasksButton(), nullptr);
    EXPECT_EQ(created->listPane()->listView()->quickCreateRow(), nullptr);
    // Opened from the second page, the sheet must follow that page's scope and so offer the
    // assignee field.
    created->openFilterSheet();
    ASSERT_TRUE(s.settle([&s] { return s.shown<TaskFilterSheet>() != nullptr; }));
    EXPECT_NE(s.shown<TaskFilterSheet>()->assigneeField(), nullptr);
}

TEST(TaskListRowTest, ARowLaidOutAtNoWidthHasNoLinesAndStillAHeight) {
    Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Prepare the quarterly delivery report for the warehouse");
    task.description = QStringLiteral("Count Yard B first.");
    task.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    const AppThemeData theme = AppTheme::lightTheme();
    // The first three widths leave too little room for a title and the last has plenty. A row can
    // be laid out at width 0 before its view has a size.
    for (const int width : {0, 10, 60, 400}) {
        auto layout =
            TaskListRow::lay(task, width, false, true, false, TaskListRow::styleFor(theme), theme,
                             AppLocalizations::orEnglish(nullptr),
                             QDateTime(QDate(2026, 12, 2), QTime(9, 0)), nullptr);
        // A height of 0 would make the row vanish from the list's layout, so even a row without
        // text keeps one.
        EXPECT_GT(layout->height, 0) << width;
        // At 60 the comparison is true and the title line must be null. At 400 it is false and the
        // line must exist.
        EXPECT_EQ(layout->titleLines[0].isNull(), width < 100) << width;
    }
}
