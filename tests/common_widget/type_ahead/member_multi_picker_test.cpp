/*
 * Exercises the member picker from its name filter to its trigger, its menu and the placement of
 * that menu. A picker asks for its roster through a callback, and the test plays the parent by
 * answering with setSource, which moves the menu between loading, members, empty and error. Ticks
 * made in the menu come back through the change callback as members in roster order. The fixture
 * collects those reports and the roster requests, and tests that need several pickers delete the
 * old one before calling make() again.
 */
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/type_ahead/member_multi_picker.h"
#include "common_widget/type_ahead/member_picker_menu.h"
#include "common_widget/type_ahead/member_picker_trigger.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The names are picked for the filter: "ann" occurs in Joanna, Anna and Hannah, that is ids 1, 3
// and 4, and in no other name.
QList<MemberChoice> roster() {
    return {{"1", "Joanna Myint", ""},
            {"2", "Kyaw Zin Htet", ""},
            {"3", "Anna Lee", ""},
            {"4", "Hannah Win", ""},
            {"5", "Min Khant", ""}};
}

QStringList idsOf(const QList<MemberChoice>& members) {
    QStringList out;
    for (const MemberChoice& m : members) {
        out << m.id;
    }
    return out;
}

// Takes its list by value, so sorting leaves the caller's list alone.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// A picker in a shown window, its roster given by the test.
class MemberPickerTest : public ::testing::Test {
protected:
    // Builds the picker as a child of the window and hooks up the callbacks before anything is
    // shown, so a request made on showing is counted too. The y argument lets a test put the
    // trigger near the bottom edge.
    MemberMultiPicker* make(const QStringList& selected, int y = 20) {
        window.resize(800, 600);
        picker = new MemberMultiPicker(container, selected, &window);
        picker->move(20, y);
        picker->setOnRosterRequested([this] { ++requests; });
        picker->setOnChanged([this](const QList<MemberChoice>& m) { reported << idsOf(m); });
        picker->show();
        window.show();
        return picker;
    }
    void clickTrigger() { QTest::mouseClick(picker->trigger(), Qt::LeftButton); }
    void clickRow(int row) {
        // Row 0 is "Select All" when there are members to list, so the first member is row 1. The
        // click goes to the viewport, because an item view takes its mouse input there and
        // visualRect() is in viewport coordinates.
        QListView* list = picker->menu()->listView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QWidget window;
    ProviderContainer container;
    // The window owns the picker. A test may still delete it to start afresh, since that also
    // takes it out of the window's children; a delete before the first make() acts on null and
    // does nothing.
    MemberMultiPicker* picker = nullptr;
    int requests = 0;
    QList<QStringList> reported;
};

} // namespace

// Only the outer spaces of the query are dropped: "  ANN " becomes a search for "ann", while "zin
// h" keeps its inner space and matches across the words of "Kyaw Zin Htet". A query of nothing but
// spaces acts like an empty one and keeps the whole roster.
TEST(FilterCompanyMembersByName, TrimsAndIgnoresCase) {
    struct Case {
        QString query;
        QStringList ids;
    };
    const Case cases[] = {
        {"  ANN ", {"1", "3", "4"}},
        {"", {"1", "2", "3", "4", "5"}},
        {"   ", {"1", "2", "3", "4", "5"}},
        {"zin h", {"2"}},
        {"xyz", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(filterCompanyMembersByName(roster(), c.query)), c.ids)
            << c.query.toStdString();
    }
}

TEST_F(MemberPickerTest, SelectAllWithAFilterTicksOnlyMatchesAndClosesOnlyWhenAdding) {
    make({"5"});
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    clickTrigger();
    ASSERT_TRUE(picker->isMenuOpen());
    QTest::keyClicks(picker->menu()->searchField()->lineEdit(), QStringLiteral(" ANN "));
    ASSERT_EQ(picker->menu()->rowCount(), 4); // "Select All" and three matches

    // Select All adds the three matches to the existing choice of 5 instead of replacing it,
    // although 5 is hidden by the filter.
    clickRow(0);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), (QStringList{"1", "3", "4", "5"})); // roster order
    EXPECT_FALSE(picker->isMenuOpen());

    // The query stays; every match is ticked, so the same tap removes them and stays open.
    clickTrigger();
    ASSERT_TRUE(picker->isMenuOpen());
    // Typed as " ANN ", the query reads back without its outer spaces.
    EXPECT_EQ(picker->menu()->searchField()->text(), QStringLiteral("ANN"));
    EXPECT_TRUE(picker->isAllMatchingSelected());
    // Taking away the matches 1, 3 and 4 leaves 5, which the filter hides and the tap must not
    // touch.
    clickRow(0);
    EXPECT_EQ(reported.last(), QStringList{"5"});
    EXPECT_TRUE(picker->isMenuOpen());

    // A single row toggles its member only.
    clickRow(2);
    // Under the filter the rows are Select All, Joanna and Anna, so row 2 is id 3 and not the
    // second member of the full roster.
    EXPECT_EQ(reported.last(), (QStringList{"3", "5"}));
    EXPECT_TRUE(picker->isMenuOpen());
}

TEST_F(MemberPickerTest, TheRosterIsAskedForOnlyWhenNeeded) {
    make({});
    // A turn of the event loop gives a deferred request the chance to run, so the zero means that
    // none was made for an empty selection.
    QApplication::processEvents();
    EXPECT_EQ(requests, 0);
    clickTrigger();
    EXPECT_EQ(requests, 1);
    // Until the roster arrives the menu spins.
    EXPECT_EQ(picker->menu()->body(), MemberPickerMenu::Body::loading);
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    EXPECT_EQ(picker->menu()->body(), MemberPickerMenu::Body::members);
    // One click closes the menu and the next opens it again; with the roster already there,
    // opening must not ask a second time.
    clickTrigger();
    clickTrigger();
    EXPECT_EQ(requests, 1);

    // A picker that starts with a selection asks after its first frame.
    delete picker;
    // The counter belongs to the fixture and not to the picker, so it has to be reset for the new
    // one.
    requests = 0;
    make({"2"});
    EXPECT_EQ(requests, 0);
    QApplication::processEvents();
    EXPECT_EQ(requests, 1);
}

TEST_F(MemberPickerTest, TheStartingSelectionIsResolvedOnceTheRosterArrives) {
    // Id 9 is not in the roster and the ids are out of order on purpose: the result is 2 and 4, in
    // roster order, with 9 left out.
    make({"4", "9", "2"});
    QList<QStringList> resolved;
    picker->setOnSelectionResolved(
        [&resolved](const QList<MemberChoice>& m) { resolved << idsOf(m); });
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    EXPECT_TRUE(resolved.isEmpty()); // after the current frame
    QApplication::processEvents();
    EXPECT_EQ(resolved, (QList<QStringList>{QStringList{"2", "4"}}));
    // A second delivery of the roster must not resolve the selection again, or the parent would be
    // told twice about its own starting value.
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    QApplication::processEvents();
    EXPECT_EQ(resolved.size(), 1);
}

TEST_F(MemberPickerTest, TheTriggerStacksThreeAvatarsAndCountsTheRest) {
    struct Case {
        int selected;
        int avatars;
        QString pill;
    };
    // At most three avatars are drawn and the pill counts the rest: 8 selected gives 8 - 3 = 5,
    // shown as "5+". With 102 the rest is exactly 99, and with 106 it is 103, which is capped at
    // "99+".
    const Case cases[] = {{0, 0, ""}, {2, 2, ""}, {8, 3, "5+"}, {102, 3, "99+"}, {106, 3, "99+"}};
    QList<MemberChoice> many;
    // The roster has 120 members so that even the largest case, ids 0 to 105, is found in full;
    // ids it lacks would get no avatar.
    for (int i = 0; i < 120; ++i) {
        many.append({QString::number(i), QStringLiteral("Member %1").arg(i), ""});
    }
    for (const Case& c : cases) {
        delete picker;
        QStringList ids;
        for (int i = 0; i < c.selected; ++i) {
            ids << QString::number(i);
        }
        make(ids);
        picker->setSource(AsyncValue<QList<MemberChoice>>::data(many));
        EXPECT_EQ(picker->trigger()->avatars().size(), c.avatars) << c.selected;
        EXPECT_EQ(picker->trigger()->pillText(), c.pill) << c.selected;
        EXPECT_FALSE(picker->trigger()->showsHint());
    }
    EXPECT_EQ(MemberPickerTrigger::overflowText(99), QStringLiteral("99+"));
    EXPECT_EQ(MemberPickerTrigger::overflowText(98), QStringLiteral("98+"));
}

TEST_F(MemberPickerTest, AnIdTheRosterLacksStaysSelectedButIsNeitherShownNorReported) {
    make({"2", "77"});
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    EXPECT_EQ(picker->trigger()->avatars().size(), 1);
    // The change reports 1 and 2 without 77, since there is no member to hand over for that id.
    picker->toggleMember(QStringLiteral("1"));
    EXPECT_EQ(reported.last(), (QStringList{"1", "2"}));
    // Once a roster containing 77 arrives, the member appears without a new tick, so the id was
    // kept in the selection all along.
    QList<MemberChoice> grown = roster();
    grown.append({"77", "Nay Lin", ""});
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(grown));
    EXPECT_EQ(idsOf(picker->chosenMembers()), (QStringList{"1", "2", "77"}));
}

TEST_F(MemberPickerTest, AParentRebuildReplacesTheSelectionOnlyWhenTheIdsDiffer) {
    make({"1", "2"});
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    picker->toggleMember(QStringLiteral("3"));
    // The same ids as those given to make(), in another order, so the user's tick on 3 survives.
    // The comparison has to be with the ids the parent gave last: the current selection is 1, 2
    // and 3, and comparing with that would wipe the tick at each rebuild.
    picker->setSelectedIds({"2", "1"});
    // Sorted first so that the check does not depend on the order in which values() lists the ids.
    EXPECT_EQ(sorted(picker->selectedIds().values()), (QStringList{"1", "2", "3"}));
    picker->setSelectedIds({"4"});
    EXPECT_EQ(picker->selectedIds().values(), QStringList{"4"});
}

TEST_F(MemberPickerTest, AnEmptySelectionShowsTheHintOrNothing) {
    make({});
    EXPECT_FALSE(picker->trigger()->showsHint());
    EXPECT_TRUE(picker->trigger()->avatars().isEmpty());
    EXPECT_TRUE(picker->trigger()->pillText().isEmpty());
    // The hint set on the picker reaches the trigger and also becomes its accessible name, so an
    // empty trigger still has something to be read out.
    picker->setHint(QStringLiteral("Person"));
    EXPECT_TRUE(picker->trigger()->showsHint());
    EXPECT_EQ(picker->trigger()->accessibleName(), QStringLiteral("Person"));
}

TEST_F(MemberPickerTest, TheMenuShowsTheErrorWithRetryAndAnEmptyRosterWithoutSearch) {
    make({});
    int retries = 0;
    picker->setOnRetry([&retries] { ++retries; });
    clickTrigger();
    // The error arrives while the menu is open and changes its body in place. The label shows a
    // general message, not the "boom" it was given.
    picker->setSource(AsyncValue<QList<MemberChoice>>::error(QStringLiteral("boom")));
    MemberPickerMenu* menu = picker->menu();
    ASSERT_EQ(menu->body(), MemberPickerMenu::Body::error);
    EXPECT_TRUE(menu->messageLabel()->isVisibleTo(menu));
    EXPECT_EQ(menu->messageLabel()->text(), QStringLiteral("Unexpected error occurred"));
    QTest::mouseClick(menu->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(picker->isMenuOpen());

    // The same menu object goes from error to empty without being reopened, which is why the
    // pointer taken earlier is still used.
    picker->setSource(AsyncValue<QList<MemberChoice>>::data({}));
    EXPECT_EQ(menu->body(), MemberPickerMenu::Body::empty);
    EXPECT_FALSE(menu->searchField()->isVisibleTo(menu));
    EXPECT_FALSE(menu->listView()->isVisibleTo(menu));
}

TEST_F(MemberPickerTest, NearTheBottomAnAdaptiveMenuOpensAbove) {
    for (const bool adaptive : {true, false}) {
        delete picker;
        // At y = 540 in a window 600 high, 60 pixels are left from the picker's top to the bottom
        // edge. The adaptive menu has to end above the trigger, while the other still starts below
        // the trigger's top.
        make({}, 540);
        picker->setAdaptivePlacement(adaptive);
        picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
        clickTrigger();
        QWidget* box = picker->dropdown()->menuBox();
        ASSERT_NE(box, nullptr);
        // Both tops are mapped to the window, because the picker and the menu box need not share a
        // parent.
        const int triggerTop = picker->mapTo(&window, QPoint(0, 0)).y();
        const int boxTop = box->mapTo(&window, QPoint(0, 0)).y();
        if (adaptive) {
            EXPECT_LT(boxTop + box->height(), triggerTop);
        } else {
            EXPECT_GT(boxTop, triggerTop);
        }
        picker->closeMenu();
    }
}

TEST(MemberPickerScrollTest, TheOpenMenuFollowsTheTriggerAndHidesWhenItScrollsAway) {
    QWidget window;
    window.resize(600, 400);
    ProviderContainer container;
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(0, 0, 600, 400);
    auto* content = new QWidget;
    content->setFixedSize(560, 1600);
    auto* picker = new MemberMultiPicker(container, {}, content);
    picker->move(20, 100);
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    scroll->setWidget(content);
    window.show();
    QApplication::processEvents();

    QTest::mouseClick(picker->trigger(), Qt::LeftButton);
    QWidget* box = picker->dropdown()->menuBox();
    ASSERT_NE(box, nullptr);
    // The distance between box and trigger is compared, not a fixed position, so the check holds
    // whatever gap the menu uses.
    const int below = box->y() - picker->mapTo(&window, QPoint(0, 0)).y();
    scroll->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    EXPECT_EQ(box->y() - picker->mapTo(&window, QPoint(0, 0)).y(), below);
    EXPECT_TRUE(box->isVisible());

    // The picker sits at y = 100 in the content, so scrolling by 400 puts it at -300, well above
    // the visible area. Scrolling back must show the same box again with no new click.
    scroll->verticalScrollBar()->setValue(400);
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    scroll->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(box->isVisible());
}

TEST(MemberPickerLanguageTest, TheOpenMenuSwitchesToMyanmar) {
    QWidget window;
    window.resize(600, 500);
    auto* scope = new AppLocalizationsScope(&window, AppLocalizationsScope::Kind::Local);
    ProviderContainer container;
    auto* picker = new MemberMultiPicker(container, {}, &window);
    picker->move(20, 20);
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    window.show();
    QTest::mouseClick(picker->trigger(), Qt::LeftButton);
    QListView* list = picker->menu()->listView();
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Select All"));
    // The locale changes while the menu is open. Its texts have to be looked up again, not kept
    // from when it was opened.
    scope->setLocale(AppLocale::myanmar());
    QApplication::processEvents();
    // The menu and its list are fetched anew, not through the earlier pointer, so the check also
    // holds if the language change rebuilds the menu.
    ASSERT_NE(picker->menu(), nullptr);
    EXPECT_EQ(picker->menu()->listView()->model()->index(0, 0).data().toString(),
              QStringLiteral("အားလုံးရွေးရန်"));
}

TEST_F(MemberPickerTest, EscapeClosesTheMenuFromItsSearchField) {
    make({});
    picker->setSource(AsyncValue<QList<MemberChoice>>::data(roster()));
    clickTrigger();
    ASSERT_TRUE(picker->isMenuOpen());
    QWidget* field = picker->menu()->searchField()->lineEdit();
    // Focus is in the search field, so Escape reaches the line edit first and still has to close
    // the menu around it.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ann"));
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(picker->isMenuOpen());
}
