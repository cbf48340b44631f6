/*
 * Checks the filter state of the task pages, the notifier that changes it and the providers that
 * load task data. A scope's state holds applied filters and a draft of them; edits go to the
 * draft, applyFilters() copies them over, and appliedQuery() turns the applied side into the query
 * that lists watch. ScopeFixture listens to both the state and the query, so tests can tell which
 * changes reach a list. The last two tests load a summary and single tasks through the harness and
 * check that failures carry the server's message.
 */
#include "task_state_fixture.h"

#include <gtest/gtest.h>

namespace {

using Lane = WorkRequestBoardStatus;

// The value of every date filter in these tests; appliedQuery() turns it into the start of that
// day.
const QDate firstDay(2026, 12, 1);
const TaskMemberChoice mya{QStringLiteral("m7"), QStringLiteral("Mya")};

// A page that watches one scope's state and, through the selection, its applied query.
struct ScopeFixture {
    // Members are initialised in the order they are declared, so the container and the counting
    // provider exist before the two subscriptions listen to them. Destruction runs the other way
    // round, which ends the subscriptions first.
    explicit ScopeFixture(TaskScope scope = TaskScope::mine)
        : scope(scope),
          stateSub(container.listen(myTasksNotifierProvider(scope), [](const MyTasksState&) {})),
          querySub(container.listen(countingQuery, [](const TaskQuery&) {})) {}
    MyTasksNotifier& tasks() { return container.read(myTasksNotifierProvider(scope)); }
    const MyTasksState& state() { return tasks().state(); }

    TaskScope scope;
    // Counts how often the provider below was computed; tests compare the difference between two
    // readings, not the total.
    int queryBuilds = 0;
    ProviderContainer container;
    // Stands for a list: rebuilt only when the query it watches changes.
    const Provider<TaskQuery> countingQuery{[this](Ref& ref) {
                                                // The provider is captured with this fixture's
                                                // address, so the fixture must stay where it was
                                                // built and not be copied or moved.
                                                ++queryBuilds;
                                                return ref.watch(taskQueryProvider(scope));
                                            },
                                            {.autoDispose = true}};
    // Both subscriptions last as long as the fixture, so the providers stay in use between the
    // steps of a test.
    ProviderSubscription stateSub;
    ProviderSubscription querySub;
};

} // namespace

// Each clear flag wins over a value given for the same field in the same call, and touches no
// other field. The flags are needed because a field left out of the changes means "keep", so it
// cannot also mean "empty".
TEST(MyTasksStateTest, EveryClearFlagEmptiesItsFieldWhateverIsGiven) {
    // All fourteen clearable fields are filled, seven applied ones and their seven drafts, so that
    // a field emptied by mistake shows up.
    const MyTasksState full = MyTasksState::initial(TaskScope::mine)
                                  .copyWith({
                                      .search = QStringLiteral("roof"),
                                      .creatorId = QStringLiteral("m1"),
                                      .assignee = mya,
                                      .status = Lane::ongoing,
                                      .priority = TaskPriority::high,
                                      .startDate = firstDay,
                                      .endDate = firstDay,
                                      .draftSearch = QStringLiteral("roof"),
                                      .draftCreatorId = QStringLiteral("m1"),
                                      .draftAssignee = mya,
                                      .draftStatus = Lane::ongoing,
                                      .draftPriority = TaskPriority::high,
                                      .draftStartDate = firstDay,
                                      .draftEndDate = firstDay,
                                  });
    struct Case {
        const char* name;
        MyTasksStateChanges changes;
        std::function<bool(const MyTasksState&)> isEmpty;
    };
    // Each row gives a value and the clear flag together, which is the conflict the flag must win.
    const Case cases[] = {
        {"search",
         {.search = QStringLiteral("x"), .clearSearch = true},
         [](const MyTasksState& s) { return !s.search; }},
        {"creatorId",
         {.creatorId = QStringLiteral("x"), .clearCreatorId = true},
         [](const MyTasksState& s) { return !s.creatorId; }},
        {"assignee",
         {.assignee = mya, .clearAssignee = true},
         [](const MyTasksState& s) { return !s.assignee; }},
        {"status",
         {.status = Lane::todo, .clearStatus = true},
         [](const MyTasksState& s) { return !s.status; }},
        {"priority",
         {.priority = TaskPriority::low, .clearPriority = true},
         [](const MyTasksState& s) { return !s.priority; }},
        {"startDate",
         {.startDate = firstDay, .clearStartDate = true},
         [](const MyTasksState& s) { return !s.startDate; }},
        {"endDate",
         {.endDate = firstDay, .clearEndDate = true},
         [](const MyTasksState& s) { return !s.endDate; }},
        {"draftSearch",
         {.draftSearch = QStringLiteral("x"), .clearDraftSearch = true},
         [](const MyTasksState& s) { return !s.draftSearch; }},
        {"draftCreatorId",
         {.draftCreatorId = QStringLiteral("x"), .clearDraftCreatorId = true},
         [](const MyTasksState& s) { return !s.draftCreatorId; }},
        {"draftAssignee",
         {.draftAssignee = mya, .clearDraftAssignee = true},
         [](const MyTasksState& s) { return !s.draftAssignee; }},
        {"draftStatus",
         {.draftStatus = Lane::todo, .clearDraftStatus = true},
         [](const MyTasksState& s) { return !s.draftStatus; }},
        {"draftPriority",
         {.draftPriority = TaskPriority::low, .clearDraftPriority = true},
         [](const MyTasksState& s) { return !s.draftPriority; }},
        {"draftStartDate",
         {.draftStartDate = firstDay, .clearDraftStartDate = true},
         [](const MyTasksState& s) { return !s.draftStartDate; }},
        {"draftEndDate",
         {.draftEndDate = firstDay, .clearDraftEndDate = true},
         [](const MyTasksState& s) { return !s.draftEndDate; }},
    };
    EXPECT_EQ(full.copyWith({}), full) << "nothing given keeps everything";
    for (const Case& c : cases) {
        const MyTasksState cleared = full.copyWith(c.changes);
        EXPECT_TRUE(c.isEmpty(cleared)) << c.name;
        // Makes sure the field was filled to begin with, so its being empty afterwards is due to
        // the flag.
        EXPECT_FALSE(c.isEmpty(full)) << c.name;
        // Only that one field went.
        int emptied = 0;
        // Every row's check runs against the cleared state. Just one of the fourteen may report an
        // empty field, and the check above shows that it is the intended one.
        for (const Case& other : cases) {
            emptied += other.isEmpty(cleared) ? 1 : 0;
        }
        EXPECT_EQ(emptied, 1) << c.name;
    }
}

// The list and the table show one tab at a time, so their query names its status. The board's
// query leaves the status out, and the other filters are independent of the view.
TEST(MyTasksStateTest, TheAppliedQueryCarriesTheTabExceptOnTheBoard) {
    MyTasksState state = MyTasksState::initial(TaskScope::createdByMe)
                             .copyWith({.search = QStringLiteral("roof"),
                                        .creatorId = QStringLiteral("m1"),
                                        .assignee = mya,
                                        .priority = TaskPriority::urgent,
                                        .startDate = firstDay,
                                        .endDate = firstDay.addDays(3),
                                        .lanes = QSet<TaskLane>{TaskLane::external}});
    const TaskQuery listed = state.appliedQuery();
    EXPECT_EQ(listed.scope, TaskScope::createdByMe);
    EXPECT_EQ(listed.boardStatus, Lane::pending) << "createdByMe opens on pending";
    EXPECT_EQ(listed.search, QStringLiteral("roof"));
    EXPECT_EQ(listed.createdBy, QStringLiteral("m1"));
    // The query carries only the id of the chosen member; the name in TaskMemberChoice does not
    // travel with it.
    EXPECT_EQ(listed.assigneeId, QStringLiteral("m7"));
    EXPECT_EQ(listed.priority, TaskPriority::urgent);
    EXPECT_EQ(listed.createdFrom, firstDay.startOfDay());
    // The end date is turned into the start of its day as well: 1 December plus three days gives 4
    // December at midnight.
    EXPECT_EQ(listed.createdTo, firstDay.addDays(3).startOfDay());
    EXPECT_EQ(listed.lanes, QSet<TaskLane>{TaskLane::external});
    EXPECT_EQ(listed.page, 1);
    // The list and the table give equal queries, so switching between them gives a watching list
    // no reason to load again.
    EXPECT_EQ(state.copyWith({.viewMode = TaskViewMode::table}).appliedQuery(), listed);
    const TaskQuery board = state.copyWith({.viewMode = TaskViewMode::column}).appliedQuery();
    EXPECT_EQ(board.boardStatus, std::nullopt);
    EXPECT_EQ(MyTasksState::initial(TaskScope::mine).appliedQuery().boardStatus, Lane::todo);
}

// hasFilterChanges() compares the draft with the applied filters, while hasDraftFilters() looks at
// the draft alone.
TEST(MyTasksStateTest, FilterChangesCompareTheSearchTrimmedAndTheLanesAsSets) {
    const MyTasksState base = MyTasksState::initial(TaskScope::mine);
    struct Case {
        const char* name;
        MyTasksStateChanges changes;
        bool hasChanges;
        bool hasDrafts;
    };
    // The two answers can differ. With "roof" applied and an empty draft there is a change to
    // apply but no draft filter; with "  roof " as the draft it is the reverse, since the blanks
    // are ignored. An assignee with the same id but another name counts as a change.
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"search differs by blanks only",
         {.search = QStringLiteral("roof"), .draftSearch = QStringLiteral("  roof ")},
         false,
         true},
        {"search differs",
         {.search = QStringLiteral("roof"), .draftSearch = QStringLiteral("door")},
         true,
         true},
        {"applied search cleared in the draft", {.search = QStringLiteral("roof")}, true, false},
        {"same assignee", {.assignee = mya, .draftAssignee = mya}, false, true},
        {"other assignee name",
         {.assignee = mya, .draftAssignee = TaskMemberChoice{mya.id, QStringLiteral("Ma Mya")}},
         true,
         true},
        {"draft status", {.draftStatus = Lane::ongoing}, true, true},
        {"draft end date", {.draftEndDate = firstDay}, true, true},
        {"lanes in another order",
         {.lanes = QSet<TaskLane>{TaskLane::internal, TaskLane::external},
          .draftLanes = QSet<TaskLane>{TaskLane::external, TaskLane::internal}},
         false,
         true},
        {"one draft lane", {.draftLanes = QSet<TaskLane>{TaskLane::internal}}, true, true},
    };
    for (const Case& c : cases) {
        const MyTasksState state = base.copyWith(c.changes);
        EXPECT_EQ(state.hasFilterChanges(), c.hasChanges) << c.name;
        EXPECT_EQ(state.hasDraftFilters(), c.hasDrafts) << c.name;
    }
}

// All steps run on one notifier, so each check also depends on the steps before it, and the order
// of the rows must be kept.
TEST(MyTasksNotifierTest, ScriptedStepsOfTheFilterSheetAndTheTabs) {
    ScopeFixture page;
    struct Step {
        const char* name;
        std::function<void(MyTasksNotifier&)> act;
        std::function<void(const MyTasksState&)> check;
    };
    const Step steps[] = {
        {"opens on todo in the list view", [](MyTasksNotifier&) {},
         [](const MyTasksState& s) {
             EXPECT_EQ(s.boardTab, Lane::todo);
             EXPECT_EQ(s.viewMode, TaskViewMode::lists);
             EXPECT_FALSE(s.status);
         }},
        {"a tab without a status filter leaves the filter none",
         [](MyTasksNotifier& n) { n.selectBoardTab(Lane::pending); },
         [](const MyTasksState& s) {
             EXPECT_EQ(s.boardTab, Lane::pending);
             EXPECT_FALSE(s.status);
         }},
        {"a draft search of blanks clears the draft",
         [](MyTasksNotifier& n) {
             // A real text comes first, so that the blanks have something to clear.
             n.setDraftSearch(QStringLiteral("roof"));
             n.setDraftSearch(QStringLiteral("   "));
         },
         [](const MyTasksState& s) { EXPECT_FALSE(s.draftSearch); }},
        {"drafts wait for apply",
         [](MyTasksNotifier& n) {
             n.setDraftSearch(QStringLiteral("  roof  "));
             n.setDraftStatus(Lane::ongoing);
             n.setDraftAssignee(mya);
             n.setDraftPriority(TaskPriority::high);
             n.setDraftStartDate(firstDay);
             n.toggleDraftLane(TaskLane::internal);
             n.toggleDraftLane(TaskLane::external);
             // The third call takes internal out again, which leaves only external in the draft.
             n.toggleDraftLane(TaskLane::internal);
         },
         [](const MyTasksState& s) {
             // None of the drafts has reached the applied side yet: the search is still empty and
             // the tab still the one chosen earlier.
             EXPECT_FALSE(s.search);
             EXPECT_EQ(s.boardTab, Lane::pending);
             EXPECT_EQ(s.draftLanes, QSet<TaskLane>{TaskLane::external});
             EXPECT_TRUE(s.hasFilterChanges());
         }},
        {"applying a draft status moves the tab; the search is applied trimmed",
         [](MyTasksNotifier& n) { n.applyFilters(); },
         [](const MyTasksState& s) {
             // The applied status and the tab must name the same lane, so applying a status of
             // ongoing moves the tab away from pending.
             EXPECT_EQ(s.boardTab, Lane::ongoing);
             EXPECT_EQ(s.status, Lane::ongoing);
             EXPECT_EQ(s.search, QStringLiteral("roof"));
             EXPECT_EQ(s.assignee, mya);
             EXPECT_EQ(s.lanes, QSet<TaskLane>{TaskLane::external});
             EXPECT_FALSE(s.hasFilterChanges()) << "the draft is untrimmed, yet the same";
         }},
        {"a tab then moves the applied status filter with it",
         [](MyTasksNotifier& n) { n.selectBoardTab(Lane::completed); },
         [](const MyTasksState& s) {
             // A status filter is applied by now, so it follows the tab. In the earlier step none
             // was set, and choosing a tab did not create one.
             EXPECT_EQ(s.boardTab, Lane::completed);
             EXPECT_EQ(s.status, Lane::completed);
             EXPECT_EQ(s.draftStatus, Lane::ongoing) << "the draft is not touched";
         }},
        {"clearing a date draft, then beginning an edit, copies what is applied",
         [](MyTasksNotifier& n) {
             // One draft is filled with a date that was never applied and another emptied although
             // its date is applied, so the copy has to work in both directions.
             n.setDraftEndDate(firstDay);
             n.setDraftStartDate(std::nullopt);
             n.beginFilterEdit();
         },
         [](const MyTasksState& s) {
             // The draft still held ongoing from before; it now takes completed, which the tab had
             // moved the applied filter to.
             EXPECT_EQ(s.draftStatus, Lane::completed);
             EXPECT_EQ(s.draftSearch, QStringLiteral("roof"));
             EXPECT_EQ(s.draftStartDate, firstDay) << "applied before, so copied back";
             EXPECT_FALSE(s.draftEndDate) << "nothing applied: the draft is cleared";
             EXPECT_FALSE(s.draftCreatorId);
         }},
        {"a blank draft search applied clears the applied search",
         [](MyTasksNotifier& n) {
             // The draft was just copied from the applied filters, so applying it changes the
             // search alone and the status stays completed.
             n.setDraftSearch(QStringLiteral(" "));
             n.applyFilters();
         },
         [](const MyTasksState& s) {
             EXPECT_FALSE(s.search);
             EXPECT_EQ(s.status, Lane::completed);
         }},
        {"reset keeps view mode and tab",
         [](MyTasksNotifier& n) {
             // The view is changed first, so the check can tell a view that was kept from one that
             // went back to the default.
             n.selectViewMode(TaskViewMode::table);
             n.resetFilters();
         },
         [](const MyTasksState& s) {
             // View and tab say where the user is and are kept; the filters, applied and drafted,
             // are all emptied.
             EXPECT_EQ(s.viewMode, TaskViewMode::table);
             EXPECT_EQ(s.boardTab, Lane::completed);
             EXPECT_FALSE(s.status);
             EXPECT_FALSE(s.assignee);
             EXPECT_TRUE(s.lanes.isEmpty());
             EXPECT_TRUE(s.draftLanes.isEmpty());
             EXPECT_FALSE(s.hasDraftFilters());
         }},
    };
    for (const Step& step : steps) {
        // The expectations sit inside the lambdas and carry no name of their own, so this adds the
        // step's name to their failures.
        SCOPED_TRACE(step.name);
        step.act(page.tasks());
        step.check(page.state());
    }
}

// The same reset in the other scope, where the opening tab is pending, so a reset to the start
// would be noticed.
TEST(MyTasksNotifierTest, ResetOnCreatedByMeInTheTableKeepsTableAndTab) {
    ScopeFixture page(TaskScope::createdByMe);
    EXPECT_EQ(page.state().boardTab, Lane::pending);
    page.tasks().selectViewMode(TaskViewMode::table);
    page.tasks().selectBoardTab(Lane::rejected);
    page.tasks().setDraftCreatorId(QStringLiteral("m1"));
    // No status was drafted, so applying leaves the tab on rejected.
    page.tasks().applyFilters();
    page.tasks().resetFilters();
    // Comparing the whole state shows that nothing but the view and the tab survives, including
    // the creator that was applied.
    EXPECT_EQ(page.state(),
              MyTasksState::initial(TaskScope::createdByMe)
                  .copyWith({.viewMode = TaskViewMode::table, .boardTab = Lane::rejected}));
}

// A list should load again only for a different query, not for every change of state. The provider
// in the fixture plays the list and counts its builds.
TEST(MyTasksNotifierTest, DependantsOfTheQueryRebuildOnlyWhenTheQueryChanges) {
    ScopeFixture page;
    const int first = page.queryBuilds;
    struct Step {
        const char* name;
        std::function<void(MyTasksNotifier&)> act;
        bool rebuilds;
    };
    // A draft is not part of the query, and list and table share one. On the board the tab is not
    // part of it either, so only entering the board counts there. The first apply brings in "roof"
    // from the first step; the second finds an equal query and causes no build.
    const Step steps[] = {
        {"a draft", [](MyTasksNotifier& n) { n.setDraftSearch(QStringLiteral("roof")); }, false},
        {"list to table", [](MyTasksNotifier& n) { n.selectViewMode(TaskViewMode::table); }, false},
        {"the tab in the table", [](MyTasksNotifier& n) { n.selectBoardTab(Lane::ongoing); }, true},
        {"to the board", [](MyTasksNotifier& n) { n.selectViewMode(TaskViewMode::column); }, true},
        {"the tab on the board", [](MyTasksNotifier& n) { n.selectBoardTab(Lane::rejected); },
         false},
        {"applying", [](MyTasksNotifier& n) { n.applyFilters(); }, true},
        {"applying the same again", [](MyTasksNotifier& n) { n.applyFilters(); }, false},
    };
    int before = first;
    for (const Step& step : steps) {
        step.act(page.tasks());
        // Reading brings the provider up to date before its count is taken, in case the rebuild is
        // put off until somebody asks.
        page.container.read(page.countingQuery);
        EXPECT_EQ(page.queryBuilds - before, step.rebuilds ? 1 : 0) << step.name;
        // Moves the baseline on, so every step is charged only with its own builds.
        before = page.queryBuilds;
    }
}

// Loads the summary once with success and then again with a failure, through the same provider and
// subscription.
TEST(TaskSummaryProviderTest, ReadsTheCountsAndHoldsAFailureAsItsMessage) {
    TaskStateHarness s;
    s.world.add({.id = "1"});
    s.world.add({.id = "2", .lane = "completed", .status = "completed"});
    // Held until the end of the test, so the provider stays listened to across the wait and the
    // invalidation.
    ProviderSubscription sub = s.container.listen(taskSummaryProvider, [] {});
    ASSERT_TRUE(
        s.settle([&] { return !s.container.read(taskSummaryProvider).state().isLoading(); }));
    // This refers to the provider's own state instead of a copy, so it is used only before the
    // provider is invalidated.
    const AsyncValue<TaskSummary>& loaded = s.container.read(taskSummaryProvider).state();
    ASSERT_TRUE(loaded.hasValue());
    // Two tasks were added and one of them is completed, which leaves one remaining.
    EXPECT_EQ(loaded.value().total, 2);
    EXPECT_EQ(loaded.value().done, 1);
    EXPECT_EQ(loaded.value().remaining, 1);

    // The failure has to be switched on before the invalidation, which starts the new load.
    s.world.failSummary = true;
    s.container.invalidate(taskSummaryProvider);
    // Waits for the error itself, because the earlier value may still be in place right after the
    // invalidation.
    ASSERT_TRUE(s.settle([&] { return s.container.read(taskSummaryProvider).state().hasError(); }));
    EXPECT_EQ(s.container.read(taskSummaryProvider).state().error().message,
              QStringLiteral("Summary is down"));
}

// Only task 7 exists, so the request for 8 fails. Both run side by side to show that each id has a
// state of its own.
TEST(TaskByIdProviderTest, LoadsOneTaskAndFailsWithTheServersMessage) {
    TaskStateHarness s;
    s.world.add({.id = "7", .title = "Fix the roof"});
    ProviderSubscription found = s.container.listen(taskByIdProvider("7"), [] {});
    ProviderSubscription missing = s.container.listen(taskByIdProvider("8"), [] {});
    // Waits until both have finished, since either may be answered first.
    ASSERT_TRUE(s.settle([&] {
        return !s.container.read(taskByIdProvider("7")).state().isLoading() &&
               !s.container.read(taskByIdProvider("8")).state().isLoading();
    }));
    ASSERT_TRUE(s.container.read(taskByIdProvider("7")).state().hasValue());
    EXPECT_EQ(s.container.read(taskByIdProvider("7")).state().value().title,
              QStringLiteral("Fix the roof"));
    ASSERT_TRUE(s.container.read(taskByIdProvider("8")).state().hasError());
    EXPECT_EQ(s.container.read(taskByIdProvider("8")).state().error().message,
              QStringLiteral("No such task"));
}
