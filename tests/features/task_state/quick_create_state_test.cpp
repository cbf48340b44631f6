/*
 * Checks the rules of the quick-create form: when it may be submitted, what goes over the wire,
 * how due dates follow the clock, and what a success, a failure or a reset leaves behind. Tests
 * enter input through the notifier's own setters, call submit, let the event loop settle and then
 * compare the state, the captured requests or the rebuild counts. Tables whose rows are
 * independent build a new harness for each row, while the step tables share one and depend on
 * their order. Holding the create answer lets a test look at the form while a request is running.
 */
#include "quick_create_fixture.h"

#include "dev_log_capture.h"

#include <gtest/gtest.h>

namespace {

using P = RequestTicketPriority;

// Marks the form expanded, as enter() does, but leaves hasDueTime at its default even when a due
// date is given. To compare whole states, take the notifier's state after enter() rather than this
// value.
QuickCreateTaskState filled(QString title, QString description,
                            std::optional<P> priority = std::nullopt,
                            std::optional<QDateTime> dueAt = std::nullopt) {
    QuickCreateTaskState state;
    state.isExpanded = true;
    state.title = std::move(title);
    state.description = std::move(description);
    state.priority = priority;
    state.dueAt = dueAt;
    return state;
}

// Puts `state` into the mine scope's notifier through its own operations.
void enter(QuickCreateHarness& t, const QuickCreateTaskState& state) {
    QuickCreateTaskNotifier& quick = t.quick();
    quick.expand();
    quick.setTitle(state.title);
    quick.setDescription(state.description);
    quick.setPriority(state.priority);
    // The notifier refuses a time that has already passed, so a test that needs an expired date
    // must enter it first and move the clock afterwards.
    if (state.dueAt) {
        quick.setDueAt(state.dueAt);
    }
    quick.setAssignees(state.assignees);
}

} // namespace

// Blank text counts as missing, and of the priorities tried only scheduled asks for a date.
TEST(QuickCreateTaskStateTest, CanSubmitNeedsTextIdleAndADateForScheduled) {
    const QDateTime due = QuickCreateHarness::local(2026, 12, 30, 9, 0);
    struct Case {
        const char* name;
        QuickCreateTaskState state;
        bool canSubmit;
    };
    // Its texts are valid, so the running request is the one thing that can block it.
    QuickCreateTaskState running = filled("Call", "the bank");
    running.isSubmitting = true;
    const Case cases[] = {
        {"title and description", filled("Call", "the bank"), true},
        {"title of blanks", filled("  \t ", "the bank"), false},
        {"empty description", filled("Call", ""), false},
        {"description of blanks", filled("Call", " \n "), false},
        {"scheduled without a date", filled("Call", "the bank", P::scheduled), false},
        {"scheduled with a date", filled("Call", "the bank", P::scheduled, due), true},
        {"urgent without a date", filled("Call", "the bank", P::urgent), true},
        {"a request running", running, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.canSubmit(), c.canSubmit) << c.name;
    }
}

TEST(QuickCreateTaskStateTest, CopyWithClearFlagsWinOverGivenValues) {
    // Priority, due date and error are all filled, so a clear flag that did nothing would be
    // noticed.
    const QuickCreateTaskState start =
        filled("a", "b", P::urgent, QuickCreateHarness::local(2026, 12, 30, 9, 0))
            .copyWith({.error = QString("x")});
    // Each of the three fields gets a new value and its clear flag together; the flag has to win.
    // The flags exist because an empty optional means "keep the old value", as copyWith({}) shows
    // below, and so cannot also mean "remove it".
    const QuickCreateTaskState cleared =
        start.copyWith({.priority = P::normal,
                        .dueAt = QuickCreateHarness::local(2027, 1, 1, 9, 0),
                        .error = QString("y"),
                        .clearPriority = true,
                        .clearDueAt = true,
                        .clearError = true});
    EXPECT_FALSE(cleared.priority);
    EXPECT_FALSE(cleared.dueAt);
    EXPECT_FALSE(cleared.error);
    EXPECT_EQ(cleared.title, "a");
    EXPECT_EQ(start.copyWith({}), start);
}

// Missing text is refused silently, while a missing or expired date leaves an error key in the
// state. Each refusal must also leave the input as it was.
TEST(QuickCreateTaskNotifierTest, SubmitSendsOnlyWhatMayBeSentAndNamesWhatIsMissing) {
    struct Case {
        const char* name;
        QuickCreateTaskState entered;
        // Moves the clock after the input was entered.
        std::optional<QDateTime> nowAtSubmit;
        bool sends;
        std::optional<QString> error;
    };
    // Still ahead at the harness's start of 10:00, so it can be entered. At 18:01 the submit is
    // refused with "due_time_passed"; at 17:59 it goes out.
    const QDateTime todayLate = QuickCreateHarness::local(2026, 12, 28, 18, 0);
    const Case cases[] = {
        {"title of blanks", filled("   ", "the bank"), {}, false, std::nullopt},
        {"empty description", filled("Call", ""), {}, false, std::nullopt},
        {"scheduled without a date",
         filled("Call", "the bank", P::scheduled),
         {},
         false,
         QString("select_due_date")},
        {"a date that passed while the form was open",
         filled("Call", "the bank", P::scheduled, todayLate),
         QuickCreateHarness::local(2026, 12, 28, 18, 1), false, QString("due_time_passed")},
        {"a due date still ahead", filled("Call", "the bank", P::scheduled, todayLate),
         QuickCreateHarness::local(2026, 12, 28, 17, 59), true, std::nullopt},
        {"no date at all", filled("Call", "the bank"), {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        QuickCreateHarness t;
        auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                            [](const QuickCreateTaskState&) {});
        enter(t, c.entered);
        // Guards the setup: had the date been refused on entry, the submit below would be testing
        // a form without one.
        ASSERT_EQ(t.state().dueAt, c.entered.dueAt) << c.name;
        if (c.nowAtSubmit) {
            t.setNow(*c.nowAtSubmit);
        }
        // Without the hold the answer could arrive before isSubmitting is looked at.
        t.holdCreate = true;
        TaskResult<void> submitting(t.quick().submit());
        // When nothing should be sent the condition holds at once, and the extra wait inside
        // settle() gives a wrongly sent request time to show up.
        t.settle([&] { return !c.sends || t.heldCreate; });
        EXPECT_EQ(t.creates().size(), c.sends ? 1 : 0) << c.name;
        EXPECT_EQ(t.state().isSubmitting, c.sends) << c.name;
        EXPECT_EQ(t.state().error, c.error) << c.name;
        // The title is compared untrimmed: submitting does not rewrite what the user typed.
        EXPECT_EQ(t.state().title, c.entered.title) << c.name;
        if (c.sends) {
            // A second submit while the first runs sends nothing and says nothing.
            TaskResult<void> again(t.quick().submit());
            // A wrong second request would need the event loop to reach the backend, so the loop
            // runs before the count is checked.
            t.drain();
            EXPECT_EQ(t.creates().size(), 1) << c.name;
            EXPECT_FALSE(t.state().error) << c.name;
            // The submit has to finish while the harness is still alive, so the answer is let go
            // before the row ends.
            t.releaseCreate();
            EXPECT_TRUE(t.settle([&] { return submitting.isDone(); })) << c.name;
        }
    }
}

// A submit during a running request must return before the date check, or the user would see an
// error about a form that is already on its way.
TEST(QuickCreateTaskNotifierTest, SchedulingWithoutADateWhileARequestRunsSaysNothing) {
    QuickCreateHarness t;
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [](const QuickCreateTaskState&) {});
    enter(t, filled("Call", "the bank"));
    t.holdCreate = true;
    TaskResult<void> submitting(t.quick().submit());
    ASSERT_TRUE(t.settle([&] { return bool(t.heldCreate); }));
    // The form is now in the state that would otherwise give "select_due_date".
    t.quick().setPriority(P::scheduled);
    TaskResult<void> again(t.quick().submit());
    EXPECT_FALSE(t.state().error);
    t.releaseCreate();
    EXPECT_TRUE(t.settle([&] { return submitting.isDone(); }));
}

// Reads the multipart body of the captured request, so it covers the whole way from the notifier
// through the repository and the data source.
TEST(QuickCreateTaskNotifierTest,
     TheFormPartsCarryTheMappedPriorityTrimmedTextsUtcDueAndAssignees) {
    struct Case {
        const char* name;
        std::optional<P> priority;
        QList<CompanyMember> assignees;
        std::optional<QDateTime> dueAt;
        QString wirePriority;
        QString dueDate;
        QStringList assigneeParts;
    };
    // The ids are not in sorted order, so the check also shows that the order of choice is kept.
    const QList<CompanyMember> two{quickMember("m7", "Aye Aye"), quickMember("m2", "Ko Ko")};
    // 09:30 in Yangon is 03:00 UTC.
    const QDateTime due = QuickCreateHarness::local(2026, 12, 30, 9, 30);
    // Only urgent has a wire value of its own here; normal, scheduled and no priority all become
    // "medium", and scheduled differs by its due date.
    const Case cases[] = {
        {"urgent", P::urgent, {}, {}, "urgent", "<absent>", {}},
        {"normal", P::normal, {}, {}, "medium", "<absent>", {}},
        {"scheduled with a day", P::scheduled, {}, due, "medium", "2026-12-30 03:00:00", {}},
        {"no priority, two assignees", std::nullopt, two, {}, "medium", "<absent>", {"m7", "m2"}},
    };
    for (const Case& c : cases) {
        QuickCreateHarness t;
        auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                            [](const QuickCreateTaskState&) {});
        // Blanks and a line break surround the texts: they must be gone from the request, while
        // the mention markup inside the description stays as it is.
        QuickCreateTaskState entered =
            filled("  Call the bank ", " about @[Aye](m7) \n", c.priority, c.dueAt);
        entered.assignees = c.assignees;
        enter(t, entered);
        TaskResult<void> submitting(t.quick().submit());
        ASSERT_TRUE(t.settle([&] { return submitting.isDone(); })) << c.name;
        ASSERT_EQ(t.creates().size(), 1) << c.name;
        // creates() returns its list by value, so the request is copied out before that list goes
        // away.
        const FakeHttpRequest sent = t.creates().first();
        EXPECT_EQ(formPart(sent, "title"), "Call the bank") << c.name;
        EXPECT_EQ(formPart(sent, "description"), "about @[Aye](m7)") << c.name;
        EXPECT_EQ(formPart(sent, "priority"), c.wirePriority) << c.name;
        EXPECT_EQ(formPart(sent, "due_date"), c.dueDate) << c.name;
        // Assignees travel as numbered parts starting at 0: "m7" in assignee_ids[0] and "m2" in
        // assignee_ids[1].
        for (int i = 0; i < c.assigneeParts.size(); ++i) {
            EXPECT_EQ(formPart(sent, QString("assignee_ids[%1]").arg(i)), c.assigneeParts.at(i))
                << c.name;
        }
        // The index after the last one must be missing, which catches surplus assignees. With none
        // expected this checks assignee_ids[0].
        EXPECT_EQ(formPart(sent, QString("assignee_ids[%1]").arg(c.assigneeParts.size())),
                  "<absent>")
            << c.name;
    }
}

// Walks one form through a day that ends while it is open. A day without a time means 23:59 of
// that day, and a due time before the current time is refused.
TEST(QuickCreateTaskNotifierTest, DueRulesFollowTheClockAcrossTheEndOfTheDay) {
    QuickCreateHarness t;
    int notified = 0;
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [&](const QuickCreateTaskState&) { ++notified; });
    // The harness starts on this day at 10:00, which is why 9:59 counts as passed.
    const QDate today(2026, 12, 28);
    const QDate tomorrow(2026, 12, 29);
    // Builds the time in the harness's zone, so the expected values do not depend on the zone of
    // the machine.
    const auto at = [](QDate d, int h, int m) {
        return QuickCreateHarness::local(d.year(), d.month(), d.day(), h, m);
    };
    // The expectations describe the state after the act. A refused act keeps the due date and
    // hasDueTime it found and sets the error.
    struct Step {
        const char* name;
        std::function<void(QuickCreateTaskNotifier&)> act;
        std::optional<QDateTime> now; // set before the act
        std::optional<QDateTime> dueAt;
        // Tells a chosen 23:59 from the one filled in for a day without a time; the date alone
        // looks the same.
        bool hasDueTime;
        std::optional<QString> error;
        bool notifies;
    };
    const QString passed("due_time_passed");
    // Each step starts from what the one before left, so steps cannot be moved or removed alone.
    // For example, the day is set to 23:59, a time makes it 15:30, the next day keeps 15:30, and
    // clearing the time goes back to 23:59. At 23:59:30 that fallback has itself passed, so
    // clearing the time is refused and the chosen time stays. Choosing today again then fails with
    // the same error, which changes nothing and so does not notify.
    const Step steps[] = {
        {"a time without a day does nothing",
         [](auto& q) { q.setDueTime(QTime(9, 0)); },
         {},
         std::nullopt,
         false,
         std::nullopt,
         false},
        {"a day without time falls at 23:59",
         [&](auto& q) { q.setDueDate(today); },
         {},
         at(today, 23, 59),
         false,
         std::nullopt,
         true},
        {"a time on that day",
         [](auto& q) { q.setDueTime(QTime(15, 30)); },
         {},
         at(today, 15, 30),
         true,
         std::nullopt,
         true},
        {"another day keeps the chosen time",
         [&](auto& q) { q.setDueDate(tomorrow); },
         {},
         at(tomorrow, 15, 30),
         true,
         std::nullopt,
         true},
        {"clearing the time returns to 23:59",
         [](auto& q) { q.setDueTime(std::nullopt); },
         {},
         at(tomorrow, 23, 59),
         false,
         std::nullopt,
         true},
        {"clearing the date drops the time",
         [](auto& q) { q.setDueDate(std::nullopt); },
         {},
         std::nullopt,
         false,
         std::nullopt,
         true},
        {"a time already passed today is refused",
         [&](auto& q) { q.setDueAt(at(today, 9, 59)); },
         {},
         std::nullopt,
         false,
         passed,
         true},
        {"the error goes once shown",
         [](auto& q) { q.clearError(); },
         {},
         std::nullopt,
         false,
         std::nullopt,
         true},
        {"a day and a time together", [&](auto& q) { q.setDueAt(at(today, 23, 59)); },
         at(today, 23, 58), at(today, 23, 59), true, std::nullopt, true},
        {"the same value again does not notify",
         [&](auto& q) { q.setDueAt(at(today, 23, 59)); },
         {},
         at(today, 23, 59),
         true,
         std::nullopt,
         false},
        {"clearing the time once today's 23:59 has passed is refused",
         [](auto& q) { q.setDueTime(std::nullopt); },
         QuickCreateHarness::local(2026, 12, 28, 23, 59, 30), at(today, 23, 59), true, passed,
         true},
        {"today is refused after its 23:59",
         [&](auto& q) { q.setDueDate(today); },
         {},
         at(today, 23, 59),
         true,
         passed,
         false},
        {"clearing the day and time",
         [](auto& q) { q.setDueAt(std::nullopt); },
         {},
         std::nullopt,
         false,
         passed,
         true},
    };
    for (const Step& s : steps) {
        // A moved clock stays moved for the steps that follow: the step after 23:59:30 relies on
        // that.
        if (s.now) {
            t.setNow(*s.now);
        }
        const int before = notified;
        s.act(t.quick());
        EXPECT_EQ(t.state().dueAt, s.dueAt) << s.name;
        EXPECT_EQ(t.state().hasDueTime, s.hasDueTime) << s.name;
        EXPECT_EQ(t.state().error, s.error) << s.name;
        // Asks whether listeners were told at all, not how often.
        EXPECT_EQ(notified != before, s.notifies) << s.name;
    }
}

// The steps run in order on one form: a repeated value is silent only because the step before it
// set that value.
TEST(QuickCreateTaskNotifierTest, SettersNotifyOnlyOnARealChange) {
    QuickCreateHarness t;
    int notified = 0;
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [&](const QuickCreateTaskState&) { ++notified; });
    const QList<CompanyMember> one{quickMember("m1", "Aye")};
    struct Step {
        const char* name;
        std::function<void(QuickCreateTaskNotifier&)> act;
        bool notifies;
    };
    // The equal list is built anew, so it shows that assignees are compared by value. Clearing an
    // error that is not there and collapsing a form that is already closed and empty are silent
    // too.
    const Step steps[] = {
        {"expand", [](auto& q) { q.expand(); }, true},
        {"expand again", [](auto& q) { q.expand(); }, false},
        {"title", [](auto& q) { q.setTitle("a"); }, true},
        {"same title", [](auto& q) { q.setTitle("a"); }, false},
        {"description", [](auto& q) { q.setDescription("b"); }, true},
        {"same description", [](auto& q) { q.setDescription("b"); }, false},
        {"priority", [](auto& q) { q.setPriority(P::normal); }, true},
        {"same priority", [](auto& q) { q.setPriority(P::normal); }, false},
        {"assignees", [&](auto& q) { q.setAssignees(one); }, true},
        {"an equal list", [&](auto& q) { q.setAssignees({quickMember("m1", "Aye")}); }, false},
        {"no error to clear", [](auto& q) { q.clearError(); }, false},
        {"no priority", [](auto& q) { q.setPriority(std::nullopt); }, true},
        {"collapse", [](auto& q) { q.collapse(); }, true},
        {"collapse when closed and empty", [](auto& q) { q.collapse(); }, false},
    };
    for (const Step& s : steps) {
        const int before = notified;
        s.act(t.quick());
        EXPECT_EQ(notified != before, s.notifies) << s.name;
    }
    // Title, description and assignees were still filled before the collapse, so this shows that
    // collapsing resets the whole form.
    EXPECT_EQ(t.state(), QuickCreateTaskState{});
}

// A task created in one scope can also belong in the other scope's list, the summary and a board
// lane, so a success has to refresh all four.
TEST(QuickCreateTaskNotifierTest, ASuccessCollapsesAndReloadsBothListsTheSummaryAndTheLanes) {
    QuickCreateHarness t;
    t.world.add({.id = "1", .lane = "todo"});
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [](const QuickCreateTaskState&) {});
    auto pageSub =
        t.container.listen(myTasksNotifierProvider(TaskScope::mine), [](const MyTasksState&) {});
    RebuildCounter mine(t.container, taskListNotifierProvider(TaskScope::mine));
    RebuildCounter other(t.container, taskListNotifierProvider(TaskScope::createdByMe));
    RebuildCounter summary(t.container, taskSummaryProvider);
    RebuildCounter lane(t.container,
                        taskBoardLaneProvider({TaskScope::mine, WorkRequestBoardStatus::todo}));
    // True once none of the four providers is loading; used both before the counts are taken and
    // after the submit.
    const auto idle = [&] {
        return !t.container.read(taskListNotifierProvider(TaskScope::mine)).state().isLoading() &&
               !t.container.read(taskListNotifierProvider(TaskScope::createdByMe))
                    .state()
                    .isLoading() &&
               !t.container.read(taskSummaryProvider).state().isLoading() &&
               !t.container
                    .read(taskBoardLaneProvider({TaskScope::mine, WorkRequestBoardStatus::todo}))
                    .state()
                    .isLoading();
    };
    // The first loads have to end here, or their rebuilds could be counted as reloads caused by
    // the submit.
    ASSERT_TRUE(t.settle(idle));
    const int before[] = {mine.rebuilds, other.rebuilds, summary.rebuilds, lane.rebuilds};
    DevLogCapture log;
    enter(t, filled("Call", "the bank", P::urgent));
    TaskResult<void> submitting(t.quick().submit());
    // Being done is not enough, since the reloads that the submit starts may still be loading.
    ASSERT_TRUE(t.settle([&] { return submitting.isDone() && idle(); }));
    EXPECT_EQ(t.state(), QuickCreateTaskState{});
    // Exactly one more rebuild each: none means a stale list, two would mean a reload too many.
    // The createdByMe list counts as well, though the form belongs to the mine scope.
    EXPECT_EQ(mine.rebuilds, before[0] + 1);
    EXPECT_EQ(other.rebuilds, before[1] + 1);
    EXPECT_EQ(summary.rebuilds, before[2] + 1);
    EXPECT_EQ(lane.rebuilds, before[3] + 1);
    EXPECT_TRUE(log.lines.contains("QuickCreateTaskNotifier: Quick task created"));
}

// After a refusal the user can correct the form and send it again, so nothing entered may be lost.
TEST(QuickCreateTaskNotifierTest, AFailureKeepsEveryFieldAndEnablesThemAgain) {
    QuickCreateHarness t;
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [](const QuickCreateTaskState&) {});
    QuickCreateTaskState entered =
        filled("Call", "the bank", P::scheduled, QuickCreateHarness::local(2026, 12, 30, 9, 0));
    entered.assignees = {quickMember("m1", "Aye")};
    enter(t, entered);
    // Taken from the notifier after entering, so it includes what the setters derive, such as
    // hasDueTime.
    const QuickCreateTaskState before = t.state();
    t.refuseCreate = QString("The title field is required.");
    DevLogCapture log;
    TaskResult<void> submitting(t.quick().submit());
    ASSERT_TRUE(t.settle([&] { return submitting.isDone(); }));
    // The error is the one difference allowed. As the whole state is compared, this also shows
    // that isSubmitting is false again.
    EXPECT_EQ(t.state(), before.copyWith({.error = QString("The title field is required.")}));
    EXPECT_TRUE(log.lines.contains(
        "QuickCreateTaskNotifier: Quick create failed: The title field is required."));
}

// The answer to an old request must not touch a form that was reset and filled anew in the
// meantime.
TEST(QuickCreateTaskNotifierTest, AResetDuringTheRequestIsLeftAlone) {
    QuickCreateHarness t;
    auto listening = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                        [](const QuickCreateTaskState&) {});
    enter(t, filled("Call", "the bank"));
    t.holdCreate = true;
    TaskResult<void> submitting(t.quick().submit());
    ASSERT_TRUE(t.settle([&] { return bool(t.heldCreate); }));
    // Collapsing drops the submitted input while its request is still held; the new title then
    // belongs to a different task.
    t.quick().collapse();
    t.quick().expand();
    t.quick().setTitle("Next one");
    t.releaseCreate();
    ASSERT_TRUE(t.settle([&] { return submitting.isDone(); }));
    // A success normally collapses the form and clears it, which here would have thrown away "Next
    // one".
    EXPECT_TRUE(t.state().isExpanded);
    EXPECT_EQ(t.state().title, "Next one");
}

// Closing the sheet must not cancel the effects of a request that is already out: the scope lives
// until the answer has been handled.
TEST(QuickCreateTaskNotifierTest, TheRequestKeepsTheScopeAliveAndItsAnswerStillReloadsTheLists) {
    QuickCreateHarness t;
    auto listening = std::make_optional(t.container.listen(
        quickCreateTaskNotifierProvider(TaskScope::mine), [](const QuickCreateTaskState&) {}));
    RebuildCounter other(t.container, taskListNotifierProvider(TaskScope::createdByMe));
    ASSERT_TRUE(t.settle([&] {
        return !t.container.read(taskListNotifierProvider(TaskScope::createdByMe))
                    .state()
                    .isLoading();
    }));
    // Counted after the first load, so the one rebuild expected at the end can come only from
    // later events.
    const int before = other.rebuilds;
    enter(t, filled("Call", "the bank"));
    t.holdCreate = true;
    TaskResult<void> submitting(t.quick().submit());
    ASSERT_TRUE(t.settle([&] { return bool(t.heldCreate); }));
    // The sheet went away: nothing watches the scope any more.
    listening->close();
    // Gives a pending disposal the chance to run, both from timers due now and from the event
    // loop; without this the check below would prove little.
    t.h.time.advance(0);
    t.drain();
    EXPECT_TRUE(t.container.exists(quickCreateTaskNotifierProvider(TaskScope::mine)));
    t.releaseCreate();
    ASSERT_TRUE(t.settle([&] { return submitting.isDone(); }));
    // The list's rebuild may follow the end of the submit, so the loop runs once more before
    // counting.
    t.drain();
    EXPECT_EQ(other.rebuilds, before + 1);
}

// Input is kept per scope, and it goes away with its scope once nothing watches it.
TEST(QuickCreateTaskNotifierTest, EachScopeHasItsOwnInput) {
    QuickCreateHarness t;
    auto mine = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::mine),
                                   [](const QuickCreateTaskState&) {});
    auto other = t.container.listen(quickCreateTaskNotifierProvider(TaskScope::createdByMe),
                                    [](const QuickCreateTaskState&) {});
    t.quick(TaskScope::mine).setTitle("mine");
    EXPECT_EQ(t.state(TaskScope::createdByMe).title, "");
    // Only the mine scope loses its listener; the other one stays subscribed.
    mine.close();
    t.h.time.advance(60'000);
    // After a minute unused the scope has been dropped, so this read builds a new one with an
    // empty title instead of "mine".
    EXPECT_EQ(t.state(TaskScope::mine).title, "");
}
