/*
 * Drives the quick creation controls with mouse clicks and key events and checks both the shared
 * draft, read through s.state(), and what the widgets then show. The widget tests build a
 * QuickCreateScreen, mount a control with place(), act on it, and drain or settle before they
 * look, because changes reach the widgets through the event loop. Step tables run on one screen,
 * so a row builds on the rows above it, while case tables start each row from a fresh screen or a
 * cleared field. The static toggling functions are checked without a screen.
 */
#include "quick_create_screen.h"

#include "click_where_it_lands.h"
#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/tags/selected_tag_chip.h"
#include "core/types/api_message_exception.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/presentation/widgets/quick_create/choose_assignee_dialog.h"
#include "features/task/presentation/widgets/quick_create/choose_due_date_dialog.h"
#include "features/task/presentation/widgets/quick_create/quick_create_chips.h"
#include "features/task/presentation/widgets/quick_create/quick_create_member_list.h"
#include "features/task/presentation/widgets/quick_create/quick_create_sheet_chips.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_row.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_sheet.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using P = RequestTicketPriority;

// Keeps the order of the list, so comparing the result checks the order of the picks as well as
// who is in it.
QStringList idsOf(const QList<CompanyMember>& members) {
    QStringList ids;
    for (const CompanyMember& m : members) {
        ids << m.id;
    }
    return ids;
}

// The ids run from x0 to x(count - 1), so they are distinct and cannot clash with m1 to m5 of the
// sample roster.
QList<CompanyMember> manyMembers(int count) {
    QList<CompanyMember> members;
    for (int i = 0; i < count; ++i) {
        members << quickMember(QString("x%1").arg(i), QString("Member %1").arg(i));
    }
    return members;
}

// Mounts a widget on the home page and settles the screen, so the caller can click it right away.
// Further calls put their widgets below the earlier ones, which lets a test watch two controls on
// one draft.
template <class W> W* place(QuickCreateScreen& s, W* widget) {
    // A QWidget takes only one layout, so the first call makes it and later calls reuse it.
    if (!s.home->layout()) {
        new QVBoxLayout(s.home);
    }
    // Adding to the layout makes the home page the parent, and with that the owner, so tests never
    // delete what they place.
    s.home->layout()->addWidget(widget);
    s.settleShown();
    return widget;
}

// Types `text` as one key press, as an input method hands over a syllable (QTest types
// ASCII only).
void typeText(QWidget* field, const QString& text) {
    // The whole string travels in one event, so a search field sees a single change instead of one
    // for each character. Key_unknown leaves the field nothing but the text to act on.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
}

// Clicks the middle of a member's row, where a user would.
void tapMember(QuickCreateMemberList* list, const QString& id) {
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_NE(list, nullptr);
    const QRect row = list->rowRect(id);
    // The centre of a default QRect is (0, 0), a point that may belong to another member's row, so
    // an empty rectangle must stop here before the click.
    ASSERT_FALSE(row.isEmpty()) << id.toStdString();
    QTest::mouseClick(list, Qt::LeftButton, {}, row.center());
}

// Flattens the row of pills to strings in display order, so one comparison checks which pills
// there are, their order and their text, as in "Priority", "Due Date", "avatar:m2". A widget of
// another kind is left out without notice.
QStringList pillLabels(const QuickCreateSheetChips& chips) {
    QStringList labels;
    for (QWidget* pill : chips.pills()) {
        if (auto* sheetPill = qobject_cast<QuickCreateSheetPill*>(pill)) {
            labels << sheetPill->label();
        } else if (auto* dropdown = qobject_cast<AnchoredDropdown*>(pill)) {
            // The text of a dropdown sits on its trigger. The static_cast relies on every dropdown
            // in this row having a QuickCreateSheetPill as trigger.
            labels << static_cast<QuickCreateSheetPill*>(dropdown->trigger())->label();
        } else if (auto* avatar = qobject_cast<QuickCreateAssigneeAvatarPill*>(pill)) {
            // The prefix tells an avatar, known by its member id, apart from a pill with ordinary
            // text.
            labels << "avatar:" + avatar->memberId();
        }
    }
    return labels;
}

} // namespace

// Takes one priority through its full round: placeholder, menu, chosen chip, and back to the
// placeholder by way of the chip's remove button.
TEST(QuickCreateChipsTest, APriorityIsPickedFromTheMenuAndOnlyRemovedFromItsChip) {
    QuickCreateScreen s;
    auto* chip = place(s, new QuickCreatePriorityChip(s.container, TaskScope::mine));
    ASSERT_TRUE(qobject_cast<QuickCreatePlaceholderPill*>(chip->shown()));
    clickWhereItLands(chip->shown());
    s.drain();
    ASSERT_TRUE(chip->dropdown()->isOpen());
    // The menu is looked up only once the dropdown is open, inside the box that the dropdown
    // shows.
    auto* menu = chip->dropdown()->menuBox()->findChild<QuickCreatePriorityMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), QuickCreatePriorityMenu::kWidth);
    clickWhereItLands(menu->rowOf(P::urgent));
    s.drain();
    EXPECT_EQ(s.state().priority, P::urgent);
    // shown() has to be read again here, because the chip swaps its placeholder pill for a
    // SelectedTagChip once a priority is set.
    auto* set = qobject_cast<SelectedTagChip*>(chip->shown());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->label(), "Urgent");
    ASSERT_NE(set->removeButton(), nullptr);
    clickWhereItLands(set->removeButton());
    s.drain();
    EXPECT_FALSE(s.state().priority);
    EXPECT_TRUE(qobject_cast<QuickCreatePlaceholderPill*>(chip->shown()));
}

// The date is written straight to the draft, so this covers the display and the removal without
// going through the date dialog.
TEST(QuickCreateChipsTest, AChosenDueDateShowsItsDayAndTwentyFourHourTime) {
    QuickCreateScreen s;
    auto* chip = place(s, new QuickCreateDueDateChip(s.container, TaskScope::mine));
    EXPECT_TRUE(qobject_cast<QuickCreatePlaceholderPill*>(chip->shown()));
    // An afternoon time tells the two clocks apart: 17:45 would read 05:45 on a twelve-hour one.
    s.quick().setDueAt(QuickCreateHarness::local(2026, 12, 30, 17, 45));
    s.drain();
    auto* set = qobject_cast<SelectedTagChip*>(chip->shown());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->label(), "30 Dec 2026  17:45");
    clickWhereItLands(set->removeButton());
    s.drain();
    EXPECT_FALSE(s.state().dueAt);
}

// Leaves the picker by popping its route without a result, which must not write anything to the
// draft.
TEST(QuickCreateChipsTest, CancellingTheDatePickerLeavesTheDueDateUnset) {
    QuickCreateScreen s;
    auto* chip = place(s, new QuickCreateDueDateChip(s.container, TaskScope::mine));
    // Depths are compared with this starting value, so the test does not depend on how many routes
    // the navigator counts at rest.
    const int depth = s.navigator->depth();
    clickWhereItLands(chip->shown());
    s.drain();
    ASSERT_EQ(s.navigator->depth(), depth + 1);
    s.navigator->pop();
    s.drain();
    EXPECT_EQ(s.navigator->depth(), depth);
    EXPECT_FALSE(s.state().dueAt);
}

// Up to three members get an avatar each, and the overflow pill counts those beyond the third.
TEST(QuickCreateChipsTest, TheStackShowsThreeAvatarsAndCountsTheRest) {
    struct Case {
        int chosen;
        int avatars;
        QString overflow; // empty: no overflow pill
    };
    // The count is the number chosen minus three, capped at 99. For 102 members the rest is 99 and
    // shows as "+99"; for 103 it is 100 and turns into "99+", which 106 shows too.
    const Case cases[] = {{1, 1, ""},      {3, 3, ""},      {4, 3, "+1"},   {5, 3, "+2"},
                          {102, 3, "+99"}, {103, 3, "99+"}, {106, 3, "99+"}};
    for (const Case& c : cases) {
        QuickCreateScreen s;
        auto* pill =
            place(s, new QuickCreateAssigneeStackPill(s.container, manyMembers(c.chosen), {}));
        EXPECT_EQ(pill->avatarCount(), c.avatars) << c.chosen;
        // overflow() is null when nobody is left to count. That is mapped to an empty string so
        // that it matches the empty entry in the table.
        EXPECT_EQ(pill->overflow() ? pill->overflow()->text() : QString(), c.overflow) << c.chosen;
    }
}

// Picks are kept in the order they were made, not in roster order, and a tap must not close the
// menu, since users pick several members in a row.
TEST(QuickCreateChipsTest, TheAssigneeMenuTogglesInOrderAndStaysOpen) {
    QuickCreateScreen s;
    auto* chip = place(s, new QuickCreateAssigneeChip(s.container, TaskScope::mine));
    clickWhereItLands(chip->shown());
    // The box may not exist yet and the roster loads asynchronously, so both are polled until all
    // five sample members are listed.
    ASSERT_TRUE(s.settle([&] {
        QWidget* box = chip->dropdown()->menuBox();
        auto* menu = box ? box->findChild<QuickCreateAssigneeMenu*>() : nullptr;
        return menu && menu->shownIds().size() == 5;
    }));
    // This pointer is used for every step below, which works only as long as the dropdown stays
    // open and keeps its menu.
    auto* menu = chip->dropdown()->menuBox()->findChild<QuickCreateAssigneeMenu*>();
    EXPECT_EQ(menu->width(), QuickCreateAssigneeMenu::kWidth);
    EXPECT_LE(menu->height(), QuickCreateAssigneeMenu::kMaxHeight);
    struct Step {
        const char* tap;
        QStringList chosen;
    };
    // The first three taps append. The second tap on m4 takes it out from the front, and the third
    // puts it back at the end, giving m1, m3, m4 rather than its old first place.
    const Step steps[] = {{"m4", {"m4"}},
                          {"m1", {"m4", "m1"}},
                          {"m3", {"m4", "m1", "m3"}},
                          {"m4", {"m1", "m3"}},
                          {"m4", {"m1", "m3", "m4"}}};
    for (const Step& step : steps) {
        tapMember(menu->list(), step.tap);
        s.drain();
        EXPECT_EQ(idsOf(s.state().assignees), step.chosen) << step.tap;
        EXPECT_TRUE(chip->dropdown()->isOpen()) << step.tap;
        // The tick in the list has to agree with the draft after both kinds of tap, adding and
        // removing.
        EXPECT_EQ(menu->list()->isTicked(step.tap), step.chosen.contains(QString(step.tap)))
            << step.tap;
    }
    // Three members are still chosen after the last step, so the chip shows the stack in place of
    // its placeholder.
    EXPECT_TRUE(qobject_cast<QuickCreateAssigneeStackPill*>(chip->shown()));
}

TEST(QuickCreateChipsTest, TheAssigneeMenuSearchIsTrimmedAndCaseFree) {
    QuickCreateScreen s;
    // The menu stands alone here, without chip or dropdown. Its pick callback does nothing because
    // this test only searches.
    auto* menu = place(
        s, new QuickCreateAssigneeMenu(s.container, TaskScope::mine, [](const CompanyMember&) {}));
    ASSERT_TRUE(s.settle([&] { return menu->shownIds().size() == 5; }));
    struct Case {
        QString typed;
        QStringList shown;
        QString notice;
    };
    // Blanks alone count as no search and list everyone. "  JOHN " is compared as "john" and finds
    // John Zaw and Johnny Htet; the Burmese text is found as a part of m5's name.
    const Case cases[] = {{"   ", {"m1", "m2", "m3", "m4", "m5"}, ""},
                          {"  JOHN ", {"m2", "m3"}, ""},
                          {"ဇော်", {"m5"}, ""},
                          // Names only: an address does not match.
                          {"shwepyi", {}, "No members found"},
                          {"zzz", {}, "No members found"}};
    for (const Case& c : cases) {
        // typeText() inserts into what is already there, so without this the queries of successive
        // cases would run together.
        menu->search()->lineEdit()->clear();
        typeText(menu->search()->lineEdit(), c.typed);
        s.drain();
        EXPECT_EQ(menu->shownIds(), c.shown) << c.typed.toStdString();
        // The notice is expected to be empty whenever there are rows, so a leftover message from
        // an earlier search would fail here.
        EXPECT_EQ(menu->notice(), c.notice) << c.typed.toStdString();
    }
}

// A failed roster leaves nobody to choose from, but members already picked live in the draft and
// must stay removable.
TEST(QuickCreateChipsTest, ARosterFailureShowsInTheMenuAndTheDialogWhileThePicksStayUsable) {
    QuickCreateScreen s;
    // Set before any widget is placed, so that the very first load of the roster already fails.
    s.roster.failWith = std::make_exception_ptr(ApiMessageException("Members are unavailable"));
    // The picks go straight into the draft, as the failing roster offers no rows to tap.
    s.quick().setAssignees({quickMember("m1", "Aye Aye Khaing"), quickMember("m2", "John Zaw")});
    auto* menu = place(
        s, new QuickCreateAssigneeMenu(s.container, TaskScope::mine, [](const CompanyMember&) {}));
    ASSERT_TRUE(s.settle([&] { return !menu->notice().isEmpty(); }));
    EXPECT_EQ(menu->notice(), "Members are unavailable");
    // The dialog joins the same screen after the failure has arrived, so its notice is checked
    // without a further wait.
    auto* dialog = place(s, new ChooseAssigneeDialog(s.container, TaskScope::mine));
    EXPECT_EQ(dialog->notice(), "Members are unavailable");
    ASSERT_EQ(dialog->pickedPills().size(), 2);
    // The pills follow the order of the picks, so the first cross belongs to m1 and only m2 is
    // left.
    clickWhereItLands(dialog->pickedPills().first()->findChild<QuickCreateClearCross*>());
    s.drain();
    EXPECT_EQ(idsOf(s.state().assignees), QStringList{"m2"});
    EXPECT_EQ(dialog->pickedPills().size(), 1);
}

// Select All works on the rows that the search leaves visible; picks hidden by the search are
// neither dropped nor moved.
TEST(QuickCreateDialogsTest, SelectAllActsOnTheVisibleMembersAndKeepsHiddenPicks) {
    QuickCreateScreen s;
    auto* dialog = place(s, new ChooseAssigneeDialog(s.container, TaskScope::mine));
    ASSERT_TRUE(s.settle([&] { return dialog->visibleIds().size() == 5; }));
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList picked;
        QStringList visible;
        bool allTicked;
    };
    // Clears the field first, so each search replaces the one before it.
    const auto search = [&](const QString& text) {
        dialog->search()->lineEdit()->clear();
        typeText(dialog->search()->lineEdit(), text);
        s.drain();
    };
    const auto tap = [&](QWidget* w) {
        clickWhereItLands(w);
        s.drain();
    };
    // Min Thu (m4) is picked first and then hidden by the search for John. Picking m3 and pressing
    // Select All gives m4, m3, m2: only the missing m2 is appended. Pressing it again removes m2
    // and m3, and the hidden m4 remains.
    const Step steps[] = {
        {"pick Min Thu",
         [&] {
             tapMember(dialog->list(), "m4");
             s.drain();
         },
         {"m4"},
         {"m1", "m2", "m3", "m4", "m5"},
         false},
        {"filter on john", [&] { search(" John "); }, {"m4"}, {"m2", "m3"}, false},
        {"pick Johnny first",
         [&] {
             tapMember(dialog->list(), "m3");
             s.drain();
         },
         {"m4", "m3"},
         {"m2", "m3"},
         false},
        {"Select All appends the missing in roster order",
         [&] { tap(dialog->selectAll()); },
         {"m4", "m3", "m2"},
         {"m2", "m3"},
         true},
        {"Select All again drops only the visible",
         [&] { tap(dialog->selectAll()); },
         {"m4"},
         {"m2", "m3"},
         false},
        {"a filter that matches nobody", [&] { search("zzz"); }, {"m4"}, {}, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(idsOf(s.state().assignees), step.picked) << step.name;
        EXPECT_EQ(dialog->visibleIds(), step.visible) << step.name;
        // There is a pill for every pick, including those whose row the search hides, so the count
        // follows the picks and not the visible rows.
        EXPECT_EQ(dialog->pickedPills().size(), step.picked.size()) << step.name;
        // With no rows there is nothing to select, so Select All is hidden and the notice is
        // checked in its place. Its value and the ticks are compared only while it shows.
        if (!dialog->selectAll()->isHidden()) {
            EXPECT_EQ(dialog->selectAll()->value(), step.allTicked) << step.name;
            for (const QString& id : step.visible) {
                EXPECT_EQ(dialog->list()->isTicked(id), step.picked.contains(id)) << step.name;
            }
        } else {
            EXPECT_EQ(dialog->notice(), "No members found") << step.name;
        }
    }
}

// These functions take the current picks and return the new list, so they can be tried without a
// screen. The results are computed while the table is built; the loop only compares ids.
TEST(QuickCreateDialogsTest, ToggledAndToggledAllAsTables) {
    const CompanyMember a = quickMember("a", "A"), b = quickMember("b", "B"),
                        c = quickMember("c", "C");
    struct Case {
        const char* name;
        QList<CompanyMember> result;
        QStringList ids;
    };
    // Toggling a member out removes every copy: {a, b, a} without a is {b}. toggledAll() removes
    // the visible members only if all of them are picked already; otherwise it appends the missing
    // ones, so {c} with a, b, c visible becomes c, a, b.
    const Case cases[] = {
        {"toggle adds at the end", ChooseAssigneeDialog::toggled({a}, b), {"a", "b"}},
        {"toggle removes", ChooseAssigneeDialog::toggled({a, b}, a), {"b"}},
        {"toggle drops duplicates", ChooseAssigneeDialog::toggled({a, b, a}, a), {"b"}},
        {"all of none", ChooseAssigneeDialog::toggledAll({}, {b, c}), {"b", "c"}},
        {"all keeps earlier picks first",
         ChooseAssigneeDialog::toggledAll({c}, {a, b, c}),
         {"c", "a", "b"}},
        {"all picked: only the visible go",
         ChooseAssigneeDialog::toggledAll({a, b, c}, {b, c}),
         {"a"}},
        {"chip toggle keeps order", QuickCreateAssigneeChip::toggled({a, b, c}, b), {"a", "c"}},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(idsOf(cs.result), cs.ids) << cs.name;
    }
}

// The dialog never opens on a day before today, since such a day cannot be chosen. A click on a
// day ends it with that day, and its close button ends it with no value.
TEST(QuickCreateDialogsTest, TheDueDateDialogStartsOnTodayForAPastDayAndAPickClosesIt) {
    struct Case {
        const char* name;
        std::optional<QDateTime> given;
        QDate opensOn;
    };
    // The expectations below hold only while the dialog takes 28 December 2026 as the current day.
    const QDate today(2026, 12, 28);
    const Case cases[] = {
        {"none given", std::nullopt, today},
        {"a past day", QuickCreateHarness::local(2026, 11, 3, 9, 0), today},
        {"a later day", QuickCreateHarness::local(2027, 2, 14, 9, 0), QDate(2027, 2, 14)},
    };
    for (const Case& c : cases) {
        QuickCreateScreen s;
        // The call hands back a result that is still pending while the dialog is open, so it is
        // kept here and read after the pick.
        TaskResult<std::optional<QDate>> picking(showChooseDueDateDialog(s.home, c.given));
        s.drain();
        auto* dialog = s.shown<ChooseDueDateDialog>();
        ASSERT_NE(dialog, nullptr) << c.name;
        // 3 November 2026 lies before the minimum date and is replaced by today, while 14 February
        // 2027 is kept as given.
        EXPECT_EQ(dialog->calendar()->selectedDate(), c.opensOn) << c.name;
        EXPECT_EQ(dialog->calendar()->minimumDate(), today) << c.name;
        EXPECT_EQ(dialog->calendar()->maximumDate(), QDate(2101, 1, 1)) << c.name;
        // Emitting the calendar's own signal stands for a click on a day, without having to find
        // the cell of that day on screen.
        emit dialog->calendar()->clicked(QDate(2027, 1, 5));
        ASSERT_TRUE(s.settle([&] { return picking.isDone(); })) << c.name;
        EXPECT_EQ(picking.get(), QDate(2027, 1, 5)) << c.name;
    }
    QuickCreateScreen s;
    TaskResult<std::optional<QDate>> closing(showChooseDueDateDialog(s.home, std::nullopt));
    s.drain();
    // findChild() returns the first InkIconButton inside the dialog, and pressing it must close
    // the dialog without a date.
    clickWhereItLands(s.shown<ChooseDueDateDialog>()->findChild<InkIconButton*>());
    ASSERT_TRUE(s.settle([&] { return closing.isDone(); }));
    EXPECT_FALSE(closing.get());
}

// Runs the draft through growing content and compares the whole row of pills each time, then
// checks that the crosses clear values without opening a picker.
TEST(QuickCreateSheetPillsTest, ThePillsFollowTheDraftAndTheCrossOnlyClears) {
    QuickCreateScreen s;
    auto* chips = place(s, new QuickCreateSheetChips(s.container, TaskScope::mine, true));
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList labels;
    };
    const QDate today(2026, 12, 28);
    // The time pill exists only once a day is set. 16:05 reads "04:05 PM" here, on a twelve-hour
    // clock, unlike the due date chip. Once members are picked, an avatar for each replaces the
    // "Assignee" pill, in the order picked.
    const Step steps[] = {
        {"nothing chosen", [] {}, {"Priority", "Due Date", "Assignee"}},
        {"a day adds Add Time",
         [&] { s.quick().setDueDate(today); },
         {"Priority", "28 Dec 2026", "Add Time", "Assignee"}},
        {"a time shows on its pill",
         [&] { s.quick().setDueTime(QTime(16, 5)); },
         {"Priority", "28 Dec 2026", "04:05 PM", "Assignee"}},
        {"a priority",
         [&] { s.quick().setPriority(P::scheduled); },
         {"Scheduled", "28 Dec 2026", "04:05 PM", "Assignee"}},
        {"two assignees",
         [&] {
             s.quick().setAssignees({quickMember("m2", "John Zaw"), quickMember("m1", "Aye")});
         },
         {"Scheduled", "28 Dec 2026", "04:05 PM", "avatar:m2", "avatar:m1"}},
    };
    for (const Step& step : steps) {
        step.act();
        s.drain();
        EXPECT_EQ(pillLabels(*chips), step.labels) << step.name;
    }
    // The date's cross clears day and time and opens nothing.
    const int depth = s.navigator->depth();
    // Several pills share this type, so the due date pill is found by its object name.
    auto* date = chips->findChild<QuickCreateSheetPill*>("quickCreateDueDatePill");
    ASSERT_NE(date->clearCross(), nullptr);
    clickWhereItLands(date->clearCross());
    s.drain();
    EXPECT_EQ(s.navigator->depth(), depth);
    EXPECT_FALSE(s.state().dueAt);
    // The draft marks a chosen time with a flag of its own, which has to be reset together with
    // the date.
    EXPECT_FALSE(s.state().hasDueTime);
    // The time pill goes with the day, while the priority and both members stay as they were.
    EXPECT_EQ(pillLabels(*chips), (QStringList{"Scheduled", "Due Date", "avatar:m2", "avatar:m1"}));
    // An avatar's cross removes that member only.
    auto* first = chips->findChild<QuickCreateAssigneeAvatarPill*>();
    // The first avatar found is that of m2, picked first, so m1 is the one that remains.
    clickWhereItLands(first->removeCross());
    s.drain();
    EXPECT_EQ(idsOf(s.state().assignees), QStringList{"m1"});
    EXPECT_EQ(s.navigator->depth(), depth);
}

// Assigning needs the create_task permission. Without it both the sheet pills and the inline form
// leave the control out, and the other controls stay.
TEST(QuickCreateSheetPillsTest, WithoutCreateTaskNoAssigneeControlShows) {
    QuickCreateScreen s;
    // Cleared before the widgets are made, so that they are built without the permission from the
    // start.
    s.permissions.clear();
    auto* chips = place(s, new QuickCreateSheetChips(s.container, TaskScope::mine, false));
    EXPECT_EQ(pillLabels(*chips), (QStringList{"Priority", "Due Date"}));
    auto* inline_ = place(s, new QuickCreateTaskForm(s.container, TaskScope::mine, false));
    EXPECT_EQ(inline_->findChild<QuickCreateAssigneeChip*>(), nullptr);
    EXPECT_NE(inline_->findChild<QuickCreatePriorityChip*>(), nullptr);
    // The permission granted while the form is open brings the control in.
    s.permissions = {QStringLiteral("create_task")};
    // Changing the harness's set alone tells nobody; invalidating the provider makes it read the
    // set again and notifies the form.
    s.container.invalidate(currentPermissionsProvider);
    s.settleShown();
    // The same form object gains the control, so the user does not have to open it again after the
    // grant.
    EXPECT_NE(inline_->findChild<QuickCreateAssigneeChip*>(), nullptr);
    EXPECT_NE(inline_->findChild<QuickCreatePriorityChip*>(), nullptr);
}

TEST(QuickCreateRowTest, DesktopOpensInPlaceAndNarrowWindowsOpenTheSheet) {
    {
        // The wide screen lives in its own block so that it is destroyed before the narrow one is
        // built. Both attach themselves to the same navigatorKey, and a late destructor would
        // detach the second screen's navigator.
        QuickCreateScreen s(1280);
        auto* row = place(s, new QuickCreateTaskRow(s.container, TaskScope::mine));
        ASSERT_NE(row->hint(), nullptr);
        EXPECT_FALSE(row->hint()->isCompact());
        clickWhereItLands(row->hint());
        s.settleShown();
        EXPECT_TRUE(s.state().isExpanded);
        ASSERT_NE(row->form(), nullptr);
        EXPECT_NE(row->form()->findChild<QuickCreateAssigneeChip*>(), nullptr);
        // Collapsing the draft directly is enough for the row to drop its form and show the hint
        // again.
        s.quick().collapse();
        s.drain();
        EXPECT_EQ(row->form(), nullptr);
        EXPECT_NE(row->hint(), nullptr);
    }
    QuickCreateScreen s(700);
    auto* row = place(s, new QuickCreateTaskRow(s.container, TaskScope::mine));
    ASSERT_NE(row->hint(), nullptr);
    EXPECT_TRUE(row->hint()->isCompact());
    clickWhereItLands(row->hint());
    s.settleShown();
    EXPECT_TRUE(s.state().isExpanded);
    auto* sheet = s.shown<QuickCreateTaskSheet>();
    ASSERT_NE(sheet, nullptr);
    // The draft is expanded at both widths, so the row must also look at the width, or the form
    // would show twice.
    EXPECT_EQ(row->form(), nullptr);
    // The window is 800 high, so the sheet takes that height times its factor; two pixels are
    // allowed for rounding.
    EXPECT_NEAR(sheet->height(), 800 * QuickCreateTaskSheet::kHeightFactor, 2);
    // Dismissed another way: the input stays and comes back with the sheet.
    QTest::keyClicks(sheet->form()->titleField(), "Pay the rent");
    // Popping the route closes the sheet but does not collapse the draft, so isExpanded stays true
    // and the title is kept.
    s.navigator->pop();
    s.settleShown();
    EXPECT_EQ(s.shown<QuickCreateTaskSheet>(), nullptr);
    EXPECT_TRUE(s.state().isExpanded);
    EXPECT_EQ(s.state().title, "Pay the rent");
    // The draft is already expanded at this click, so the hint has to open the sheet even though
    // that flag does not change.
    clickWhereItLands(row->hint());
    s.settleShown();
    sheet = s.shown<QuickCreateTaskSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->form()->titleField()->text(), "Pay the rent");
    // The cross collapses quick creation, and the sheet closes itself.
    clickWhereItLands(sheet->closeCross());
    s.settleShown();
    EXPECT_EQ(s.shown<QuickCreateTaskSheet>(), nullptr);
    // Comparing with a default state proves that the cross also threw away the typed title, unlike
    // the pop above.
    EXPECT_EQ(s.state(), QuickCreateTaskState{});
}
