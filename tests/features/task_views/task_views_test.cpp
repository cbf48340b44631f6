/*
 * Runs the reject sheet, task table, progress banner, description text and view-mode switcher as
 * real widgets, most of them on a navigator whose container talks to the fake backend. A request
 * is answered from the world, the reply lands in a provider's state, and the widget is read or
 * clicked once that state has arrived. Replies come through the event loop, so tests spin with
 * settle() or spinUntil() before they assert. World contents, refusals and replaced routes must be
 * in place before the request they should affect. Checks often compare three views of one action:
 * the widget, the provider state and the requests the backend recorded.
 */
#include "task_views_fixture.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_rows_model.h"
#include "features/task/presentation/pages/task_detail_page.h"
#include "features/task/presentation/widgets/my_tasks_progress_banner.h"
#include "features/task/presentation/widgets/task_description_text.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "features/task/presentation/widgets/task_reject_side_sheet.h"
#include "features/task/presentation/widgets/task_table.h"
#include "features/task/presentation/widgets/task_view_mode_switcher.h"
#include "framework/navigation/page_route.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/text/mention_parser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Replaces the whole remark, because the insertion goes over the selection: typing "Out of scope"
// after blanks leaves just "Out of scope". The ASSERT leaves this helper alone, not the calling
// test, and it compiles only because the helper returns void.
void typeRemark(TaskRejectSheet* sheet, const QString& text) {
    QPlainTextEdit* editor = sheet->remarkField()->plainTextEdit();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insertPlainText(text);
}

// The sheet of t1 over a world where t1 waits in the to-do lane.
struct RejectScreen : TaskScreen {
    // Only t1 is in the to-do lane; t2 sits in another lane, so a to-do query that ignored its
    // filter would return a row too many.
    RejectScreen() {
        world.add({.id = "t1"});
        world.add({.id = "t2", .lane = "ongoing"});
    }
    // Starts the sheet and spins until it is on screen. May be called again after a close:
    // emplace() drops the finished result and holds the new one. A failed ASSERT ends open() but
    // not the test, which would then work on a null sheet().
    void open() {
        opening.emplace(showTaskRejectSideSheet(home, container, QStringLiteral("t1")));
        ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr && sheet()->isVisible(); }));
    }
    // Looks the sheet up afresh on each call, and findChild() gives null when there is none, so
    // rejectEnabled() may be asked only while a sheet is open.
    TaskRejectSheet* sheet() const { return shown<TaskRejectSheet>(); }
    bool rejectEnabled() const { return sheet()->rejectButton()->canPress(); }

    // Empty until the first open(). Its isDone() turns true once the sheet has closed, which is
    // how the tests wait for the end of an opening.
    std::optional<TaskResult<void>> opening;
};

} // namespace

// The sheet has no remark of its own: it reads and writes the one in the detail notifier of the
// same task. The listener on that notifier is held to the end of the test, standing in for the
// open page, so the remark is still there for the second opening.
TEST(TaskRejectSheetTest, ABlankRemarkKeepsRejectDisabledAndTheRemarkIsTheDetailPages) {
    RejectScreen s;
    // A detail page of t1 is open and has typed a remark already.
    ProviderSubscription page =
        s.container.listen(taskDetailNotifierProvider(QStringLiteral("t1")), [](const auto&) {});
    // Must come before open(), since the first check is that the sheet shows a remark which was
    // there already.
    s.container.read(taskDetailNotifierProvider(QStringLiteral("t1")))
        .setRejectRemark(QStringLiteral("Typed on the page"));
    s.open();
    EXPECT_EQ(s.sheet()->remarkField()->text(), "Typed on the page");
    EXPECT_TRUE(s.rejectEnabled());

    typeRemark(s.sheet(), QStringLiteral("   \n  "));
    EXPECT_FALSE(s.rejectEnabled()) << "blanks are no remark";
    // The state keeps the blanks exactly as typed; only the decision to enable the button
    // disregards them.
    EXPECT_EQ(
        s.container.read(taskDetailNotifierProvider(QStringLiteral("t1"))).state().rejectRemark,
        "   \n  ");
    typeRemark(s.sheet(), QStringLiteral("Out of scope"));
    EXPECT_TRUE(s.rejectEnabled());

    // Closed without rejecting: the page keeps the remark for the next opening.
    s.sheet()->closeButton()->click();
    ASSERT_TRUE(spinUntil([&s] { return s.opening->isDone(); }));
    // Depth 1 is the home widget alone; an open sheet counts as a second entry.
    EXPECT_EQ(s.navigator->depth(), 1);
    s.open();
    EXPECT_EQ(s.sheet()->remarkField()->text(), "Out of scope");
    EXPECT_TRUE(s.h.backend.requestsTo("/tasks/t1/status", "POST").isEmpty());
}

TEST(TaskRejectSheetTest, EscapeClosesTheSheetAndABoardOpeningStartsEmpty) {
    RejectScreen s;
    s.open();
    EXPECT_EQ(s.sheet()->remarkField()->text(), "") << "no detail page: an empty remark";
    EXPECT_FALSE(s.rejectEnabled());
    // The key goes to the inner text editor, where the user would be typing, so Escape has to
    // close the sheet from there and not just from the sheet itself.
    QTest::keyClick(s.sheet()->remarkField()->plainTextEdit(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&s] { return s.opening->isDone(); }));
    EXPECT_EQ(s.navigator->depth(), 1);
}

// A refused rejection must leave everything ready for another try: sheet, typed text and enabled
// button. The error is reported once, as a toast, and stays out of the detail state, where a page
// would show it again.
TEST(TaskRejectSheetTest, AFailingReplyKeepsTheSheetAndRemarkAndToastsOnce) {
    RejectScreen s;
    s.open();
    typeRemark(s.sheet(), QStringLiteral("  Not mine  "));
    // Refuses just the next write, so it has to be set before the click.
    s.world.refuseWrite = QStringLiteral("task_not_rejectable");
    QTest::mouseClick(s.sheet()->rejectButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&s] { return !s.toasts.shown.empty(); }));
    // The condition never holds, so this simply runs the event loop for 50 ms. A second toast or a
    // late closing of the sheet would show up here, before the counts below are taken.
    spinUntil([] { return false; }, 50);

    // The server's code is shown as words, with the underscores turned into spaces.
    EXPECT_EQ(s.toasts.texts(ToastKind::error), QStringList{"task not rejectable"});
    EXPECT_EQ(s.toasts.shown.size(), 1u);
    ASSERT_NE(s.sheet(), nullptr) << "the sheet stays open";
    EXPECT_EQ(s.navigator->depth(), 2);
    EXPECT_EQ(s.sheet()->remarkField()->text(), "  Not mine  ");
    EXPECT_TRUE(s.rejectEnabled()) << "the button is back for another try";
    const QList<FakeHttpRequest> sent = s.h.backend.requestsTo("/tasks/t1/status", "POST");
    ASSERT_EQ(sent.size(), 1);
    // The remark is looked for by its bytes in any part of the multipart body, whatever the part
    // is called. The comparison is exact, so "  Not mine  " with its blanks would not match.
    bool trimmed = false;
    for (const FakeHttpPart& part : sent.first().multipartParts()) {
        trimmed |= part.body == "Not mine";
    }
    EXPECT_TRUE(trimmed) << "the remark goes out trimmed";
    // The page does not show the sheet's error a second time.
    EXPECT_FALSE(s.container.read(taskDetailNotifierProvider(QStringLiteral("t1")))
                     .state()
                     .error.has_value());
}

TEST(TaskRejectSheetTest, SuccessClosesTheSheetAndTheLanesReload) {
    RejectScreen s;
    const TaskBoardLaneKey todo{TaskScope::mine, WorkRequestBoardStatus::todo};
    // Does two jobs: it keeps a listener on the lane while the sheet is used, and it counts each
    // loading state, which proves a reload rather than a row removed in place.
    RebuildCounter lane(s.container, taskBoardLaneProvider(todo));
    ASSERT_TRUE(
        s.settle([&] { return s.container.read(taskBoardLaneProvider(todo)).state().hasValue(); }));
    // Requests add up over the test, so the first load is taken as a baseline and only growth
    // beyond it counts.
    const int before = s.world.listRequestsWith({"board_status=todo"});
    const int rebuildsBefore = lane.rebuilds;
    s.open();
    typeRemark(s.sheet(), QStringLiteral("Duplicate"));
    QTest::mouseClick(s.sheet()->rejectButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&s] { return s.opening->isDone(); }));
    EXPECT_EQ(s.navigator->depth(), 1);
    EXPECT_TRUE(s.toasts.texts(ToastKind::error).isEmpty());
    ASSERT_TRUE(s.settle([&] { return s.world.listRequestsWith({"board_status=todo"}) > before; }));
    EXPECT_GT(lane.rebuilds, rebuildsBefore);
    // Seeing the new request is not enough, as its reply may still be on the way. Requiring a
    // value that is not loading keeps the old rows from being taken for the reloaded ones.
    ASSERT_TRUE(s.settle([&] {
        const auto& value = s.container.read(taskBoardLaneProvider(todo)).state();
        return value.hasValue() && !value.isLoading();
    }));
    EXPECT_FALSE(
        s.container.read(taskBoardLaneProvider(todo)).state().value().rows.containsId("t1"))
        << "the to-do lane loaded again without the rejected task";
}

TEST(TaskRejectSheetTest, TheSheetIs480WideOnDesktopAnd92PercentOtherwise) {
    for (const int width : {1280, 600}) {
        SCOPED_TRACE(width);
        RejectScreen s;
        // Resized before open(), so that the sheet is laid out for the width of the case from the
        // start.
        s.navigator->resize(width, 800);
        s.open();
        spinUntil([] { return false; }, 30);
        // At 1280 the fixed 480 applies; at 600 the share gives qRound(552.0) = 552. The boundary
        // itself, 1024, counts as desktop.
        const int expected = width >= 1024 ? 480 : qRound(width * 0.92);
        // The sheet fills the panel the side sheet slides in.
        ASSERT_NE(s.sheet()->parentWidget(), nullptr);
        EXPECT_NEAR(s.sheet()->parentWidget()->width(), expected, 2);
    }
}

namespace {

// Page 1 of the mine list, then page 2, as the table shows them.
struct TableScreen : TaskScreen {
    // With 35 tasks the first page holds 30 and the second 5, the counts loaded() is asked for.
    // The world is filled before listening starts the first request.
    TableScreen() {
        for (int i = 1; i <= 35; ++i) {
            world.add({.id = QStringLiteral("t%1").arg(i)});
        }
        list = container.listen(taskListNotifierProvider(TaskScope::mine), [](const auto&) {});
    }
    // Reads the value without checking it, so call it only after loaded() has succeeded.
    const TaskListState& state() {
        return container.read(taskListNotifierProvider(TaskScope::mine)).state().value();
    }
    // Waits for an exact row count and for paging to be idle, so that a list still fetching its
    // next page does not pass.
    bool loaded(int count) {
        return settle([&] {
            const auto& value = container.read(taskListNotifierProvider(TaskScope::mine)).state();
            return value.hasValue() && value.value().tasks.size() == count &&
                   !value.value().isLoadingMore;
        });
    }
    ProviderSubscription list;
};

} // namespace

TEST(TaskTableTest, NumbersTheWholeLoadedListAcrossPagesAndKeepsItsPlace) {
    TableScreen s;
    ASSERT_TRUE(s.loaded(30));
    // Parented to the home widget, which deletes it when the navigator goes.
    auto* table = new TaskTable(s.container, s.state().tasks, s.home);
    table->resize(1200, 500);
    table->show();
    EXPECT_EQ(table->rowCount(), 30);
    // The first column is the row's index in the whole list plus one, so index 29 reads "30" and,
    // after the second page, index 30 reads "31" instead of starting over.
    EXPECT_EQ(table->rowTexts(29).first(), "30");
    // The widths add up to 1420, more than the 1200 the table was given: columns keep their sizes
    // and are not squeezed to fit.
    EXPECT_EQ(table->table()->columnWidths(),
              (QList<int>{50, 110, 220, 170, 120, 120, 120, 170, 180, 160}));

    // Scrolled to the very end on purpose. Five more rows make the range longer, so an unchanged
    // value shows that the view neither returned to the top nor followed the new end.
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    const int scrolled = table->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0) << "the table scrolls its own rows";
    TaskResult<void> more(s.container.read(taskListNotifierProvider(TaskScope::mine)).loadMore());
    ASSERT_TRUE(s.loaded(35));
    // The test passes the longer list to the table itself, as the owner of the table would.
    table->setTasks(s.state().tasks);
    EXPECT_EQ(table->rowCount(), 35);
    EXPECT_EQ(table->rowTexts(30).first(), "31");
    EXPECT_EQ(table->rowTexts(34).first(), "35");
    EXPECT_EQ(table->rowTexts(30).at(1), "TSK-t31");
    EXPECT_EQ(table->verticalScrollBar()->value(), scrolled) << "appending does not jump";
}

TEST(TaskTableTest, MissingValuesShowADashAndADueDateShowsSchedule) {
    TaskScreen s;
    // An empty lane leaves board_status out of the JSON, and no client or due date is added, which
    // gives the three dashes in the first case.
    QJsonObject bare = taskJson({.id = "bare", .lane = "", .title = "No lane"});
    bare.insert("priority", "high");
    QJsonObject fullJson = taskJson({.id = "full", .lane = "todo", .title = "Everything"});
    // Urgent and dated at once: the due date wins, so the priority column is expected to read
    // "Schedule", not "Urgent".
    fullJson.insert("priority", "urgent");
    fullJson.insert("client_name", "Acme");
    fullJson.insert("due_date", "2026-12-20T15:30:00");
    // A task without a lane is listed as the server sends it.
    s.world.listReply = [bare, fullJson](const FakeHttpRequest&) -> std::optional<QJsonObject> {
        return QJsonObject{
            {"data", QJsonArray{bare, fullJson}},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}, {"total", 2}}}};
    };
    ProviderSubscription list =
        s.container.listen(taskListNotifierProvider(TaskScope::mine), [](const auto&) {});
    ASSERT_TRUE(s.settle([&] {
        const auto& value = s.container.read(taskListNotifierProvider(TaskScope::mine)).state();
        return value.hasValue() && value.value().tasks.size() == 2;
    }));
    // A copy, not a reference into the provider's state, so the rows and `full` stay valid for the
    // rest of the test.
    const TaskRows rows =
        s.container.read(taskListNotifierProvider(TaskScope::mine)).state().value().tasks;
    TaskTable table(s.container, rows);
    const Task& full = rows.at(1);
    struct Case {
        int row;
        QStringList texts;
    };
    // Dates are expected through the task's own formatters. The test therefore checks which column
    // shows them, not their format or the time zone of the machine.
    const Case cases[] = {
        {0,
         {"1", "TSK-bare", "No lane", "Ko Ko", "—", "High", "—", rows.at(0).formattedCreatedAt(),
          "—", "View Detail"}},
        {1,
         {"2", "TSK-full", "Everything", "Ko Ko", "To Do List", "Schedule", "Acme",
          full.formattedCreatedAt(), full.formattedDueAt(), "View Detail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(table.rowTexts(c.row), c.texts);
    }
    // Without this, an unparsed due date could give empty text on both sides and still compare
    // equal.
    EXPECT_FALSE(full.formattedDueAt().isEmpty());
}

TEST(TaskTableTest, TheViewDetailDiscOpensTheTaskDetailPage) {
    TableScreen s;
    ASSERT_TRUE(s.loaded(30));
    auto* table = new TaskTable(s.container, s.state().tasks, s.home);
    table->resize(1400, 500);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.navigator.get()));
    PaintedTableView* view = table->table()->view();
    // Second row, last of the ten columns. Row index 1 holds t2, the id the opened page must
    // carry.
    const QModelIndex action = view->model()->index(1, 9);
    const QRect disc = view->actionRect(action, 0);
    ASSERT_TRUE(disc.isValid());
    view->scrollTo(action);
    // The rectangle is asked for again because scrolling moves it within the viewport. The columns
    // before this one take 1260, so it ends at 1420, beyond a table 1400 wide. The click goes to
    // the viewport since the disc is painted and is no widget of its own.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->actionRect(action, 0).center());
    ASSERT_TRUE(spinUntil([&s] { return s.shown<TaskDetailPage>() != nullptr; }));
    EXPECT_EQ(s.shown<TaskDetailPage>()->taskId(), "t2");
    EXPECT_EQ(s.navigator->depth(), 2);
}

namespace {

struct BannerScreen : TaskScreen {
    BannerScreen() {
        banner = new MyTasksProgressBanner(container, home);
        banner->resize(900, 120);
        banner->show();
    }
    bool shows(const TaskSummary& expected) {
        return settle([&] { return banner->shown() == expected; });
    }
    MyTasksProgressBanner* banner = nullptr;
};

} // namespace

// The tally repeats the server's figures as they are, while the bar is kept within 0 to 1: 3 / 5
// gives 0.6, 9 / 4 would be 2.25 and stops at 1.0, and -3 / 5 stops at 0.0. A total of zero or
// below gives an empty bar, with no division by zero.
TEST(TaskProgressBannerTest, ZerosPartialOverFullAndNoNextTime) {
    struct Case {
        const char* name;
        QJsonObject body;
        const char* tally;
        const char* left;
        double bar;
        bool next;
    };
    const Case cases[] = {
        {"nothing yet",
         {{"total", 0}, {"done", 0}, {"remaining", 0}},
         "0 / 0 tasks done today",
         "0 left",
         0.0,
         false},
        {"partial",
         {{"total", 5}, {"done", 3}, {"remaining", 2}, {"next_due_at", "2026-12-02T16:30:00"}},
         "3 / 5 tasks done today",
         "2 left",
         0.6,
         true},
        {"over-full",
         {{"total", 4}, {"done", 9}, {"remaining", 0}},
         "9 / 4 tasks done today",
         "0 left",
         1.0,
         false},
        {"negative",
         {{"total", 5}, {"done", -3}, {"remaining", 8}},
         "-3 / 5 tasks done today",
         "8 left",
         0.0,
         false},
        {"absurd total",
         {{"total", -7}, {"done", 2}, {"remaining", 0}},
         "2 / -7 tasks done today",
         "0 left",
         0.0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerScreen s;
        // Has to precede settle(): the checks use the first value that arrives, so the route must
        // already answer with the body of this case.
        s.serveSummary(c.body);
        TaskSummary expected;
        expected.total = c.body.value("total").toInt();
        expected.done = c.body.value("done").toInt();
        expected.remaining = c.body.value("remaining").toInt();
        ASSERT_TRUE(
            s.settle([&] { return s.container.read(taskSummaryProvider).state().hasValue(); }));
        const TaskSummary& arrived = s.container.read(taskSummaryProvider).state().value();
        EXPECT_EQ(s.banner->shown(), arrived);
        EXPECT_EQ(s.banner->tally()->text(), c.tally);
        EXPECT_EQ(s.banner->nextUp()->leftText(), c.left);
        EXPECT_DOUBLE_EQ(s.banner->bar()->value(), c.bar);
        EXPECT_EQ(s.banner->nextUp()->showsNext(), c.next);
        if (c.next) {
            EXPECT_TRUE(s.banner->nextUp()->nextText().startsWith("Next at "));
            // The expected clock text is built from the value that arrived, using the shared
            // formatter. nextDueAt may be dereferenced here because only the case that sends a due
            // time gets this far.
            EXPECT_EQ(s.banner->nextUp()->nextText(),
                      "Next at " + UtilDateTimeParser::formatClockTimeAmPm(*arrived.nextDueAt));
        }
    }
}

TEST(TaskProgressBannerTest, ZerosWithoutAValueAndTheLastFiguresThroughAFailedReload) {
    BannerScreen s;
    // The first load fails: zeros, no clock line.
    s.world.failSummary = true;
    ASSERT_TRUE(s.settle([&] { return s.container.read(taskSummaryProvider).state().hasError(); }));
    EXPECT_EQ(s.banner->shown(), TaskSummary{});
    EXPECT_EQ(s.banner->tally()->text(), "0 / 0 tasks done today");
    EXPECT_FALSE(s.banner->nextUp()->showsNext());

    s.serveSummary({{"total", 5}, {"done", 2}, {"remaining", 3}});
    // A changed route alone alters nothing on screen; invalidating the provider makes it load
    // again.
    s.container.invalidate(taskSummaryProvider);
    // Waits on the banner rather than the provider, so the figures are known to be displayed
    // before the next load is made to fail.
    ASSERT_TRUE(s.settle([&] { return s.banner->shown().done == 2; }));

    s.serveSummary({{"message", "down"}}, 500);
    s.container.invalidate(taskSummaryProvider);
    ASSERT_TRUE(s.settle([&] { return s.container.read(taskSummaryProvider).state().hasError(); }));
    EXPECT_EQ(s.banner->tally()->text(), "2 / 5 tasks done today") << "the last figures stay";
    // 2 / 5 from the last good reply; the error body carries no figures.
    EXPECT_DOUBLE_EQ(s.banner->bar()->value(), 0.4);
}

TEST(TaskDescriptionTextTest, MentionsBecomeChipsInTwoLinesAtMost) {
    struct Case {
        const char* name;
        QString text;
        int width;
        QString shown;
        bool cut;
    };
    const QString longText = QStringLiteral("Check the quarterly numbers with @[Aye Aye](u7) and "
                                            "then #[Budget](k1) before the meeting; bring the "
                                            "printed copies and the signed forms to the office.");
    // In shownTextAt() a chip appears as its name in square brackets. A token cut off inside the
    // id still has its full name and becomes a chip, whereas one cut off inside the name, "@[Mya",
    // turns into plain text without its markers.
    const Case cases[] = {
        {"plain", "Call the bank", 400, "Call the bank", false},
        {"chips", "Ask @[Aye Aye](u7) about #[Budget](k1)", 400, "Ask [Aye Aye] about [Budget]",
         false},
        {"cut in the id", "Ping @[Mya Mya](u", 400, "Ping [Mya Mya]", false},
        {"cut in the name", "Ping @[Mya", 400, "Ping Mya", false},
        {"empty", "", 400, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDescriptionText text(c.text);
        EXPECT_EQ(text.shownTextAt(c.width), c.shown);
        EXPECT_EQ(text.isCutAt(c.width), c.cut);
        // At most one, not exactly one, as the list includes an empty text.
        EXPECT_LE(text.lineCountAt(c.width), 1);
    }
    TaskDescriptionText longOne(longText);
    EXPECT_FALSE(longOne.isCutAt(2000));
    EXPECT_TRUE(longOne.isCutAt(160));
    EXPECT_EQ(longOne.lineCountAt(160), 2);
    const QString shown = longOne.shownTextAt(160);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Check the")) << shown.toStdString();
    // The accessible name holds the whole text with the tokens reduced to plain words, even when
    // the visible text ends in an ellipsis.
    EXPECT_EQ(longOne.accessibleName(), stripMentionTokens(longText));
    EXPECT_GT(longOne.heightForWidth(160), longOne.heightForWidth(2000));
    // Line breaks in the text count towards the limit too: at 400 every line fits, yet the third
    // is dropped and the text counts as cut.
    TaskDescriptionText lines(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(lines.lineCountAt(400), 2);
    EXPECT_TRUE(lines.isCutAt(400));
}

// The chips are widgets: switching the theme walks every widget while the text drops its
// layout, and the old chips must outlive that walk.
TEST(TaskDescriptionTextTest, ATextWithChipsSurvivesThemeSwitches) {
    QWidget host;
    auto* text =
        new TaskDescriptionText(QStringLiteral("Ask @[Aye Aye](u7) about #[Budget](k1)"), &host);
    text->resize(300, 60);
    host.show();
    EXPECT_EQ(text->shownTextAt(300), "Ask [Aye Aye] about [Budget]");
    ThemeController::instance().setThemeMode(AppThemeMode::dark);
    text->repaint();
    // The theme controller is shared by the whole process, so going back to light also keeps the
    // dark theme out of the tests that follow.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    spinUntil([] { return false; }, 20);
    EXPECT_EQ(text->shownTextAt(300), "Ask [Aye Aye] about [Budget]");
}

TEST(TaskViewModeSwitcherTest, ASegmentSelectsItsModeAndTheSelectedOneChangesNothing) {
    TaskScreen s;
    TaskViewModeSwitcher switcher(s.container, TaskScope::createdByMe);
    switcher.show();
    QList<TaskViewMode> modes;
    // Listens on the same scope as the switcher. The current state is not reported on subscribing,
    // so `modes` holds real changes only and must still be empty after a click on the selected
    // segment.
    ProviderSubscription heard =
        s.container.listen(myTasksNotifierProvider(TaskScope::createdByMe),
                           [&modes](const MyTasksState& state) { modes << state.viewMode; });
    ASSERT_EQ(switcher.segments().size(), 3);
    EXPECT_TRUE(switcher.segment(TaskViewMode::lists)->isSelected());
    QStringList names;
    for (TaskViewModeSegment* segment : switcher.segments()) {
        names << segment->accessibleName();
        EXPECT_EQ(segment->focusPolicy(), Qt::StrongFocus);
    }
    EXPECT_EQ(names, (QStringList{"Lists", "Column", "Table"}));

    QTest::mouseClick(switcher.segment(TaskViewMode::lists), Qt::LeftButton);
    EXPECT_TRUE(modes.isEmpty()) << "the mode shown already changes nothing";
    QTest::mouseClick(switcher.segment(TaskViewMode::column), Qt::LeftButton);
    EXPECT_EQ(modes, QList<TaskViewMode>{TaskViewMode::column});
    EXPECT_TRUE(switcher.segment(TaskViewMode::column)->isSelected());
    EXPECT_FALSE(switcher.segment(TaskViewMode::lists)->isSelected());
    EXPECT_EQ(switcher.segment(TaskViewMode::column)->inkColor(),
              ThemeController::themeOf(&switcher).colors.brandText);
    // The keyboard reaches it too.
    switcher.segment(TaskViewMode::table)->setFocus();
    // Space on the focused segment must select it just as a click does.
    QTest::keyClick(switcher.segment(TaskViewMode::table), Qt::Key_Space);
    EXPECT_EQ(s.container.read(myTasksNotifierProvider(TaskScope::createdByMe)).state().viewMode,
              TaskViewMode::table);
    // Another scope's mode is its own.
    EXPECT_EQ(s.container.read(myTasksNotifierProvider(TaskScope::mine)).state().viewMode,
              TaskViewMode::lists);
}
