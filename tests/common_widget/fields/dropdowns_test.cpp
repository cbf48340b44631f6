/*
 * Tests where a dropdown menu opens, what it shows and what closes it. Placement is checked first
 * as plain arithmetic, then on shown windows with the menu box measured in window coordinates. The
 * select dropdown is driven through clicks on its trigger, which open and close it in turn, so the
 * order of clicks in a test matters. A chosen row is reported through a callback, and the value
 * changes only when the caller sets it.
 */
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/anchored_dropdown_divider.h"
#include "common_widget/dropdowns/anchored_menu_placement.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/fields/common_text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both "Banana" and "ANALYTICS" contain "ana" when case is ignored. Ids count from 1 and rows from
// 0, so row 3 has id "4".
QList<CommonSelectOption> fruits() {
    return {{"1", "Apple", {}}, {"2", "Banana", {}}, {"3", "ANALYTICS", {}}, {"4", "Cherry", {}}};
}

// Brings widgets with different parents into one coordinate system, so the menu box can be
// compared with the trigger.
QRect inWindow(const QWidget* w) {
    return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
}

} // namespace

// Below is kept while the menu and its gap fit there, here 304, even if there is more room above.
// When they don't fit, the larger side wins: 500 above beats 100 below, but 100 above loses to 150
// below.
TEST(AnchoredMenuPlacementTest, FlipsOnlyTowardsTheLargerRoom) {
    struct Case {
        const char* name;
        qreal above;
        qreal below;
        AnchoredMenuPlacement expected;
    };
    // A 40-high trigger, a 300-high menu 4 away.
    const QList<Case> cases = {
        {"room above only", 500, 100, AnchoredMenuPlacement::above(300)},
        {"fits nowhere, more below", 100, 150, AnchoredMenuPlacement::below()},
        {"fits below", 500, 320, AnchoredMenuPlacement::below()},
    };
    for (const Case& c : cases) {
        const qreal window = c.above + 40 + c.below;
        EXPECT_EQ(AnchoredMenuPlacement::decide(c.above, 40, window, 0, 300, 4), c.expected)
            << c.name;
    }
    // The on-screen keyboard takes room below.
    EXPECT_EQ(AnchoredMenuPlacement::decide(300, 40, 700, 100, 300, 4),
              AnchoredMenuPlacement::above(300));
}

TEST(AnchoredDropdownDividerTest, Interleave) {
    QWidget a, b, c;
    const QList<QWidget*> one{&a};
    EXPECT_EQ(AnchoredDropdownDivider::interleave(one), one);
    // Dividers go between neighbours and not at the ends, so three widgets become five.
    const QList<QWidget*> out = AnchoredDropdownDivider::interleave({&a, &b, &c});
    ASSERT_EQ(out.size(), 5);
    EXPECT_EQ(out[0], &a);
    EXPECT_NE(qobject_cast<AnchoredDropdownDivider*>(out[1]), nullptr);
    EXPECT_EQ(out[2], &b);
    EXPECT_NE(qobject_cast<AnchoredDropdownDivider*>(out[3]), nullptr);
    EXPECT_EQ(out[4], &c);
    // Nothing here gives the dividers a parent, so the test deletes them. The other three widgets
    // live on the stack.
    delete out[1];
    delete out[3];
}

class SelectDropdownTest : public ::testing::Test {
protected:
    // Owns the dropdown as its child, so select needs no delete.
    QWidget window;
    CommonSelectDropdown* select = nullptr;
    QList<CommonSelectOption> chosen;

    void SetUp() override {
        window.resize(800, 600);
        select = new CommonSelectDropdown(&window);
        select->setHint("Choose");
        select->setOptions(fruits());
        select->setOnChanged([this](const CommonSelectOption& o) { chosen << o; });
        select->setGeometry(20, 20, 240, 40);
        window.show();
        // A fatal failure in SetUp keeps the test body from running, so no test clicks in a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void moveTo(int y) { select->setGeometry(20, y, 240, 40); }
    void clickTrigger() { QTest::mouseClick(select->trigger(), Qt::LeftButton); }
};

TEST_F(SelectDropdownTest, OpensBelowWithRoomAndAboveNearTheBottomEdge) {
    clickTrigger();
    ASSERT_TRUE(select->dropdown()->isOpen());
    QWidget* box = select->dropdown()->menuBox();
    EXPECT_FALSE(select->dropdown()->placement().opensUpward());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The trigger covers rows
    // 20 to 59, and the menu starts at 59 + 1 + 4 = 64.
    EXPECT_EQ(inWindow(box).top(), inWindow(select).bottom() + 1 + 4);
    EXPECT_EQ(box->width(), 240) << "as wide as the trigger";
    clickTrigger();
    EXPECT_FALSE(select->dropdown()->isOpen());

    // At 540 the trigger ends at 580 in a window 600 high. The 20 left can't hold the menu, so it
    // has to go up.
    moveTo(540);
    clickTrigger();
    ASSERT_TRUE(select->dropdown()->isOpen());
    // Fetched again after reopening; the pointer from the first opening is not reused.
    box = select->dropdown()->menuBox();
    EXPECT_TRUE(select->dropdown()->placement().opensUpward());
    EXPECT_EQ(inWindow(box).bottom() + 1 + 4, inWindow(select).top());
    EXPECT_GE(inWindow(box).top(), 0);
}

TEST_F(SelectDropdownTest, ChoosingARowClosesAndReports) {
    // The value is matched against labels, not ids, so this selects row 1.
    select->setValue("Banana");
    clickTrigger();
    CommonSelectMenu* menu = select->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isRowSelected(1));
    EXPECT_FALSE(menu->isRowSelected(0));
    QListView* list = menu->listView();
    // visualRect is relative to the list's viewport, so the click goes there.
    const QRect row = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(select->dropdown()->isOpen());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].id, "4");
    EXPECT_EQ(select->value(), "Banana") << "the caller keeps the value";
}

TEST_F(SelectDropdownTest, PressOutsideAndEscapeClose) {
    auto* outside = new QLabel("elsewhere", &window);
    outside->setGeometry(500, 300, 100, 30);
    outside->show();
    clickTrigger();
    ASSERT_TRUE(select->dropdown()->isOpen());
    QTest::mouseClick(select->menu(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(select->dropdown()->isOpen()) << "a press on the menu keeps it";
    // A plain label does nothing with a click itself, so the press has to be noticed by the
    // dropdown.
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_FALSE(select->dropdown()->isOpen());

    clickTrigger();
    // The key is sent to the list inside the menu, and Escape must close the dropdown from there
    // too.
    QTest::keyClick(select->menu()->listView(), Qt::Key_Escape);
    EXPECT_FALSE(select->dropdown()->isOpen());
}

TEST_F(SelectDropdownTest, SearchFiltersByLabel) {
    select->setSearchHint(QString("Search"));
    clickTrigger();
    CommonSelectMenu* menu = select->menu();
    ASSERT_NE(menu->searchField(), nullptr);
    // Reads the rows anew at each call, but through the menu pointer taken above, so it is used
    // only until the dropdown is closed.
    auto labels = [&] {
        QStringList out;
        for (const auto& o : menu->shownOptions()) {
            out << o.label;
        }
        return out;
    };
    QTest::keyClicks(menu->searchField()->lineEdit(), "ana");
    EXPECT_EQ(labels(), (QStringList{"Banana", "ANALYTICS"}));
    menu->searchField()->lineEdit()->clear();
    // A query of blanks filters nothing, so all four options stay.
    QTest::keyClicks(menu->searchField()->lineEdit(), "   ");
    EXPECT_EQ(labels().size(), 4);
    // Typed after the three blanks still in the field; no label matches and the menu shows its
    // empty body.
    QTest::keyClicks(menu->searchField()->lineEdit(), "zzz");
    EXPECT_EQ(menu->body(), CommonSelectMenu::Body::empty);
    // Reopening starts with an empty query.
    clickTrigger();
    clickTrigger();
    // Asks for the current menu again, because the earlier pointer is from before the reopening.
    EXPECT_EQ(select->menu()->shownOptions().size(), 4);
}

TEST_F(SelectDropdownTest, LoadingEmptyAndBlankValueStates) {
    struct Case {
        bool loading;
        bool withOptions;
        CommonSelectMenu::Body expected;
    };
    // The spinner shows only while there is nothing to list. Options that are already there win
    // over the loading state.
    const QList<Case> cases = {{true, false, CommonSelectMenu::Body::loading},
                               {true, true, CommonSelectMenu::Body::options},
                               {false, false, CommonSelectMenu::Body::empty}};
    for (const Case& c : cases) {
        select->setIsLoading(c.loading);
        select->setOptions(c.withOptions ? fruits() : QList<CommonSelectOption>{});
        clickTrigger();
        ASSERT_NE(select->menu(), nullptr);
        EXPECT_EQ(select->menu()->body(), c.expected);
        EXPECT_GE(select->menu()->height(), 48) << "room for the spinner or the text";
        // Closes the menu, so the click in the next round opens it with the new state instead of
        // closing it.
        clickTrigger();
    }
    select->setIsLoading(false);
    // Two options share a label and only the first has a leading dot; the third has a label of
    // blanks.
    QList<CommonSelectOption> twins = {
        {"a", "Same", CommonSelectLeading::dot(Qt::red)}, {"b", "Same", {}}, {"c", "   ", {}}};
    select->setOptions(twins);
    select->setValue("   ");
    // A blank value counts as no value, so the hint shows although an option carries that very
    // label.
    EXPECT_EQ(select->shownText(), "Choose");
    select->setValue("Same");
    EXPECT_FALSE(select->selectedLeading().isNull()) << "the first twin's leading";
    clickTrigger();
    // Selection goes by label, so both twins are marked even though their ids differ.
    EXPECT_TRUE(select->menu()->isRowSelected(0));
    EXPECT_TRUE(select->menu()->isRowSelected(1));
    EXPECT_FALSE(select->menu()->isRowSelected(2));
}

TEST_F(SelectDropdownTest, DisabledDoesNotOpen) {
    select->setEnabled(false);
    clickTrigger();
    EXPECT_FALSE(select->dropdown()->isOpen());
    // The tolerance allows for the rounding of the alpha that the colour stores.
    EXPECT_NEAR(select->trigger()->textColor().alphaF(), 0.38, 0.01);
}

TEST(AnchoredDropdownTest, FixedWidthMenuStaysInsideTheWindow) {
    QWidget window;
    window.resize(800, 600);
    auto* dropdown = new AnchoredDropdown(&window);
    dropdown->setTrigger(new QLabel("Pick"));
    dropdown->setMenuWidth(AnchoredDropdownWidth::fixed(300));
    // The builder is handed a function for closing the menu, which this plain label does not need.
    dropdown->setMenuBuilder([](std::function<void()>) {
        auto* menu = new QLabel("menu");
        menu->setFixedHeight(100);
        return menu;
    });
    dropdown->setGeometry(700, 100, 80, 30);
    window.show();
    dropdown->open();
    QWidget* box = dropdown->menuBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->width(), 300);
    // From the trigger's left edge at 700 the menu would reach 1000, so it moves left to 500. Its
    // last column is then 500 + 300 - 1 = 799.
    EXPECT_EQ(box->geometry().right(), 799);
    EXPECT_EQ(box->y(), 100 + 30 + 4);
}

TEST(AnchoredDropdownAboveTest, MenuPositionAboveAndRightAligned) {
    // The right edges line up and the gap is 4: x = 300 + 100 - 200 = 200 and y = 500 - 4 - 150 =
    // 346. In the second case x would be 150 - 200 = -50 and in the third y would be 50 - 154 =
    // -104; both are held at 0.
    const QSizeF overlay(800, 600);
    EXPECT_EQ(AnchoredDropdown::abovePosition(QRectF(300, 500, 100, 30), overlay, {200, 150}, 4),
              QPointF(200, 346));
    // Wider than the room left of the trigger's right edge: pushed to x = 0.
    EXPECT_EQ(AnchoredDropdown::abovePosition(QRectF(50, 500, 100, 30), overlay, {200, 150}, 4),
              QPointF(0, 346));
    // No room above: kept at the top.
    EXPECT_EQ(AnchoredDropdown::abovePosition(QRectF(300, 50, 100, 30), overlay, {200, 150}, 4),
              QPointF(200, 0));

    QWidget window;
    window.resize(800, 600);
    auto* dropdown = new AnchoredDropdown(&window);
    dropdown->setDirection(AnchoredDropdown::Direction::above);
    dropdown->setTrigger(new QLabel("More"));
    dropdown->setMenuBuilder([](std::function<void()>) {
        auto* menu = new QLabel("menu");
        menu->setFixedSize(200, 150);
        return menu;
    });
    dropdown->setGeometry(300, 500, 100, 30);
    window.show();
    dropdown->toggle();
    ASSERT_TRUE(dropdown->isOpen());
    // The shown menu must land on the same rectangle that the arithmetic gave for this trigger.
    EXPECT_EQ(dropdown->menuBox()->geometry(), QRect(200, 346, 200, 150));
    dropdown->toggle();
    EXPECT_FALSE(dropdown->isOpen());
}

// A menu belongs to its trigger's page: shown over another page it would hide that page's
// rows and take their clicks.
TEST(AnchoredDropdownTest, HidingTheTriggersPageClosesTheMenu) {
    QWidget window;
    window.resize(800, 600);
    auto* pages = new QStackedWidget(&window);
    pages->setGeometry(window.rect());
    auto* page = new QWidget;
    auto* other = new QWidget;
    pages->addWidget(page);
    pages->addWidget(other);
    // A child of the page and not of the window, so the trigger is hidden together with its page.
    auto* dropdown = new AnchoredDropdown(page);
    dropdown->setTrigger(new QLabel("Model"));
    dropdown->setMenuBuilder([](std::function<void()>) { return new QLabel("menu"); });
    dropdown->setGeometry(100, 20, 120, 30);
    window.show();
    dropdown->open();
    ASSERT_TRUE(dropdown->isOpen());

    // Switching pages hides the old one within this call, so the check needs no event processing
    // in between.
    pages->setCurrentWidget(other);
    EXPECT_FALSE(dropdown->isOpen());
    pages->setCurrentWidget(page);
    EXPECT_FALSE(dropdown->isOpen()) << "coming back does not bring it back";
    dropdown->open();
    EXPECT_TRUE(dropdown->isOpen()) << "and it opens again";
}
