/*
 * Tests the tables, the icon button and the rule that shares out column widths. Cells come from
 * callbacks that get a row number, and buttons inside cells are reached through the view, which
 * tells where they lie and takes the mouse and key events. Widths depend on the viewport, so tests
 * resize, show and process events before reading them. The width rule is tested alone with plain
 * numbers and then through both kinds of table with real text, where the font decides what fits.
 */
#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/tables/column_shares.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Name and Role may grow and share spare room 1:3 by their last value, while Action keeps its 120.
// The widths 200 and 100 count only when the table scrolls.
QList<HorizontalHeaderModel> headers() {
    return {{QStringLiteral("Name"), 200, Qt::AlignLeft | Qt::AlignVCenter, true, 1},
            {QStringLiteral("Role"), 100, Qt::AlignLeft | Qt::AlignVCenter, true, 3},
            {QStringLiteral("Action"), 120}};
}
} // namespace

TEST(ReusableTableTest, NumbersRowsAcrossPagesAndSizesColumns) {
    ReusableTable table(
        headers(),
        [](int row) {
            return QList<TableCell>{TableCell::ofText(QStringLiteral("Member %1").arg(row)),
                                    TableCell::ofText(QStringLiteral("Admin")), TableCell()};
        },
        30);
    table.setShowRowNumber(true);
    table.setContinuousNumbering(true);
    table.setPage(3, 30);
    table.resize(800, 500);
    table.show();
    QCoreApplication::processEvents();
    // Two full pages lie before page 3, so its first row is 2 * 30 + 0 + 1 = 61.
    EXPECT_EQ(table.rowNumber(0), 61);
    EXPECT_EQ(table.view()->model()->index(0, 0).data().toString(), QStringLiteral("61"));
    // The number column sits in front, so the first cell from the callback is at model column 1.
    // The callback still gets the row within the page, hence Member 0 and not 60.
    EXPECT_EQ(table.view()->model()->index(0, 1).data().toString(), QStringLiteral("Member 0"));
    EXPECT_EQ(table.header()->shownTitle(0), QStringLiteral("No"));

    // Filling the width: fixed columns keep theirs, expanded ones share the rest 1:3.
    const int free = table.view()->viewport()->width() - ReusableTable::kRowNumberWidth - 120;
    // `free` is what remains of the viewport after the number column and the fixed 120.
    QList<int> widths = table.columnWidths();
    EXPECT_EQ(widths.at(0), ReusableTable::kRowNumberWidth);
    EXPECT_EQ(widths.at(1) + widths.at(2), free);
    // Widths are whole pixels, and one pixel of rounding in the narrow column counts three times
    // here. The sum above is exact, so rounding may move a pixel between the columns but not lose
    // one.
    EXPECT_NEAR(widths.at(2), 3 * widths.at(1), 3);
    EXPECT_EQ(widths.at(3), 120);

    // Scrolling: every column keeps its own width.
    table.setScrollable(true);
    widths = table.columnWidths();
    // The first 50 is the number column; the others are the widths given in headers().
    EXPECT_EQ(widths, (QList<int>{50, 200, 100, 120}));
}

TEST(ReusableTableTest, ActionIconsTapUnlessLoadingAndLightUpUnderThePointer) {
    QList<int> tapped;
    bool loading = false;
    ReusableTable table(
        {{QStringLiteral("Action"), 200}},
        [&](int row) {
            TableIconAction edit;
            edit.iconPath = QStringLiteral("assets/svgs/chevron_right_icon.svg");
            edit.tooltip = QStringLiteral("Edit");
            // `loading` is held by reference, so the answer depends on when the callback runs.
            // Only row 1 is ever busy, which leaves row 0 as the working case.
            edit.isLoading = loading && row == 1;
            edit.onTap = [&tapped, row] { tapped.append(row); };
            return QList<TableCell>{TableCell::ofActions({edit})};
        },
        3);
    table.resize(400, 300);
    table.show();
    QCoreApplication::processEvents();
    PaintedTableView* view = table.view();
    // Asks the view where it puts the button, so the test does not depend on padding or row
    // height.
    const auto center = [&](int row) {
        return view->actionRect(view->model()->index(row, 0), 0).center();
    };

    QTest::mouseMove(view->viewport(), center(0));
    EXPECT_EQ(view->hoveredActionIndex().row(), 0);
    EXPECT_EQ(view->hoveredAction(), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(0) + QPoint(60, 0)); // beside it
    EXPECT_EQ(tapped, QList<int>{0});

    loading = true;
    // The flag is a variable of the test that the table knows nothing about; the rows have to be
    // built again for it to reach the cells.
    table.refreshRows();
    QTest::mouseMove(view->viewport(), center(1));
    EXPECT_EQ(view->hoveredActionIndex().row(), 1); // still reacts to hover
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(1));
    // Still the single tap from before: the busy button on row 1 added nothing.
    EXPECT_EQ(tapped, QList<int>{0});
}

TEST(HoverableTableIconTest, SwapsColoursUnderThePointerAndIgnoresTapsWhileLoading) {
    int taps = 0;
    TableIconAction action;
    action.iconPath = QStringLiteral("assets/svgs/refresh_icon.svg");
    action.accentColor = QColor(0xFFEF4444);
    action.onTap = [&] { ++taps; };
    HoverableTableIcon icon(action);
    icon.show();
    EXPECT_EQ(icon.fillColor(), action.idleColor);
    EXPECT_EQ(icon.iconColor(), action.accentColor);
    // Sets the end of the hover directly, so the colours can be read without moving a pointer or
    // waiting for a transition.
    icon.setHoverProgress(1);
    EXPECT_EQ(icon.fillColor(), action.accentColor);
    EXPECT_EQ(icon.iconColor(), action.idleColor);

    QTest::mouseClick(&icon, Qt::LeftButton);
    icon.setIsLoading(true);
    QTest::mouseClick(&icon, Qt::LeftButton);
    // One tap from the click before loading began; the click after it does not count.
    EXPECT_EQ(taps, 1);
}

TEST(CommonDataTableTest, TrailingColumnOnlyWithAWidth) {
    CommonDataTable table(
        {{QStringLiteral("Date"), 1}, {QStringLiteral("Amount"), 2}}, 4, [](int row) {
            return QList<TableCell>{TableCell::ofText(QStringLiteral("d%1").arg(row)),
                                    TableCell::ofText(QStringLiteral("a%1").arg(row))};
        });
    table.setUppercaseHeaders(true);
    table.resize(600, 300);
    table.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(table.hasTrailingColumn());
    EXPECT_EQ(table.view()->model()->columnCount(), 2);
    // Only the shown title is raised to capitals; the column was given as Amount.
    EXPECT_EQ(table.header()->shownTitle(1), QStringLiteral("AMOUNT"));

    // Added to a table that is already on show, so the model has to grow a column and the widths
    // have to be shared out again.
    table.setTrailing(
        80, [](int row) { return TableCell::ofText(QStringLiteral("t%1").arg(row)); },
        QStringLiteral("Action"));
    QCoreApplication::processEvents();
    EXPECT_EQ(table.view()->model()->columnCount(), 3);
    // Row 2 of the added column: the trailing callback gets the row number just as the main one
    // does.
    EXPECT_EQ(table.view()->model()->index(2, 2).data().toString(), QStringLiteral("t2"));
    const QList<int> widths = table.columnWidths();
    // The three widths fill the viewport to the pixel, so the new column took its room from the
    // other two.
    EXPECT_EQ(widths.at(0) + widths.at(1) + widths.at(2), table.view()->viewport()->width());
}

TEST(ColumnSharesTest, RoomMovesToContentThatDoesNotFitAsFarAsItGoes) {
    struct Case {
        const char* name;
        int free;
        QList<int> flexes;
        // What each column needs to show its content whole. -1 stands for a need that is not
        // known, and an empty list means that nothing was measured.
        QList<int> needs;
        QList<int> widths;
    };
    // First each column gets its flex share, then columns that are too narrow draw on those with
    // room to spare. In the second case each starts with 100 of 400. The first misses 60, and the
    // next two can spare 60 and 40, so they give 60 in that ratio, 36 and 24, and end at 64 and
    // 76. In the third case 150 is missing but only 100 is spare, so the wide column stops at 200.
    const Case cases[] = {
        {"everything fits: the flex decides", 400, {1, 3}, {50, 60}, {100, 300}},
        {"a wide column takes what the others leave",
         400,
         {1, 1, 1, 1},
         {160, 40, 60, 100},
         {160, 64, 76, 100}},
        {"not enough room: spare room all goes", 300, {1, 1, 1}, {250, 40, 60}, {200, 40, 60}},
        {"two wide columns share the spare room by what they miss",
         300,
         {1, 1, 1},
         {150, 120, 0},
         {150, 120, 30}},
        {"an unknown need keeps its share", 300, {1, 1, 1}, {200, -1, 0}, {200, 100, 0}},
        {"nothing measured", 300, {1, 2}, {}, {100, 200}},
    };
    for (const Case& k : cases) {
        const QList<int> widths = shareColumnWidths(k.free, k.flexes, k.needs);
        EXPECT_EQ(widths, k.widths) << k.name;
        int sum = 0;
        for (const int width : widths) {
            sum += width;
        }
        // Holds for each case, so borrowing and rounding neither leave a gap at the right edge nor
        // push the columns past it.
        EXPECT_EQ(sum, k.free) << k.name;
    }
}

namespace {
// Far longer than the other values, so an equal share of the table is too little for it and it has
// to borrow room.
const QString kLongEmail = QStringLiteral("khinthidawin.operations@shwepyi-trading.example.com");
const QString kDate = QStringLiteral("20 Nov 2026 12:15 AM");
} // namespace

TEST(ReusableTableTest, ColumnsShareTheRoomSoThatValuesShowWholeWhenTheyCan) {
    QList<HorizontalHeaderModel> columns;
    for (const char* title : {"Date", "Email", "Role", "Status", "Action"}) {
        columns.append(
            {QString::fromLatin1(title), 200, Qt::AlignLeft | Qt::AlignVCenter, true, 1});
    }
    TableIconAction edit;
    edit.iconPath = QStringLiteral("assets/svgs/chevron_right_icon.svg");
    ReusableTable table(
        columns,
        [edit](int) {
            return QList<TableCell>{TableCell::ofText(kDate), TableCell::ofText(kLongEmail),
                                    TableCell::ofText(QStringLiteral("Driver")),
                                    TableCell::ofText(QStringLiteral("Active")),
                                    TableCell::ofActions({edit, edit})};
        },
        3);
    table.setShowRowNumber(true);
    PaintedTableView* view = table.view();
    const QFontMetrics metrics(table.view()->font());
    // Five growing columns share what the number column leaves. At 1240 an equal share is at most
    // (1240 - 50) / 5 = 238 pixels.
    for (const int width : {1240, 900}) {
        table.resize(width, 400);
        table.show();
        QCoreApplication::processEvents();
        // Column 0 holds the row number, so the callback's cells are columns 1 to 5. Looking at
        // row 0 is enough, because the callback returns the same cells for each row.
        for (int column = 1; column < 6; ++column) {
            // Each value fits in its column: nothing is cut while the table has room.
            EXPECT_LE(view->naturalWidth(0, column), view->columnWidth(column))
                << width << " column " << column;
        }
    }
    // Too narrow for all: the date and the status still show, the e-mail takes the rest.
    table.resize(700, 400);
    QCoreApplication::processEvents();
    // Counted with the number column in front: 1 is the date, 2 the e-mail and 4 the status.
    EXPECT_LE(view->naturalWidth(0, 1), view->columnWidth(1));
    EXPECT_LE(view->naturalWidth(0, 4), view->columnWidth(4));
    // Makes sure that 700 really is too narrow. If the e-mail fitted too, the two checks above
    // would say nothing about who gives way.
    EXPECT_GT(view->naturalWidth(0, 2), view->columnWidth(2));
}

TEST(CommonDataTableTest, ColumnsShareTheRoomSoThatValuesShowWholeWhenTheyCan) {
    CommonDataTable table(
        {{QStringLiteral("Date"), 1}, {QStringLiteral("Email"), 1}, {QStringLiteral("Rank"), 1}}, 2,
        [](int) {
            return QList<TableCell>{TableCell::ofText(kDate), TableCell::ofText(kLongEmail),
                                    TableCell::ofText(QStringLiteral("1"))};
        });
    table.resize(760, 300);
    table.show();
    QCoreApplication::processEvents();
    PaintedTableView* view = table.view();
    // There is no number column in this table, so the cells start at column 0.
    for (int column = 0; column < 3; ++column) {
        EXPECT_LE(view->naturalWidth(0, column), view->columnWidth(column)) << column;
    }
    const QList<int> widths = table.columnWidths();
    EXPECT_EQ(widths.at(0) + widths.at(1) + widths.at(2), view->viewport()->width());
}

// Screen readers read the columns by name, and keyboard users reach the row actions:
// Down moves the selected row, Right the chosen button, Enter presses it.
TEST(PaintedTableKeyboardTest, ColumnsAreNamedAndKeysSelectRowsAndPressTheirActions) {
    // Done before the table exists, because Qt keeps the accessible interface it has once made for
    // an object.
    accessible_controls::install();
    QList<QPair<int, int>> pressed;
    ReusableTable table(
        headers(),
        [&pressed](int row) {
            // The two buttons of a row log the row with 0 or 1, so `pressed` tells which button
            // was used and in what order.
            TableIconAction edit;
            edit.onTap = [&pressed, row] { pressed.append({row, 0}); };
            TableIconAction remove;
            remove.onTap = [&pressed, row] { pressed.append({row, 1}); };
            return QList<TableCell>{TableCell::ofText(QStringLiteral("Ann %1").arg(row)),
                                    TableCell::ofText(QStringLiteral("Admin")),
                                    TableCell::ofActions({edit, remove})};
        },
        3);
    table.resize(600, 300);
    table.show();
    table.activateWindow();
    // Keyboard focus needs an active window; without it the hasFocus check further down would fail
    // for a reason outside the table.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));

    QAbstractItemModel* model = table.view()->model();
    const QStringList expected{QStringLiteral("Name"), QStringLiteral("Role"),
                               QStringLiteral("Action")};
    for (int column = 0; column < expected.size(); ++column) {
        // QAbstractItemModel answers with the section number unless a model overrides headerData,
        // and that number is what a screen reader would read out.
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  expected.at(column))
            << "not the column number";
    }
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(table.view());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    QStringList headerNames;
    QStringList cellNames;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* child = grid->child(i);
        ASSERT_NE(child, nullptr);
        if (child->role() == QAccessible::ColumnHeader) {
            headerNames << child->text(QAccessible::Name);
        } else if (child->role() == QAccessible::Cell) {
            cellNames << child->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(headerNames, expected);
    // Three rows of three cells. Cell 3 is then the first cell of row 1, which tells row order
    // from column order.
    ASSERT_EQ(cellNames.size(), 9);
    EXPECT_EQ(cellNames.at(3), QStringLiteral("Ann 1")) << "row by row, one child per cell";
    // The cell of buttons offers each of them.
    QAccessibleInterface* buttons = grid->child(3 + 2);
    ASSERT_NE(buttons->actionInterface(), nullptr);
    EXPECT_EQ(buttons->actionInterface()->actionNames().size(), 2);

    PaintedTableView* view = table.view();
    EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus) << "the table is a Tab stop";
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->selectedRow(), 0) << "the first row is selected when the focus arrives";
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    // From row 0 two presses reach row 2, and the third must neither wrap round nor clear the
    // selection.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->selectedRow(), 2) << "stays on the last row";
    // Up leads to row 1. Return presses its first button, Right moves on to the second, and Enter,
    // the keypad key with its own code in Qt, presses that one: {1, 0}, then {1, 1}.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->selectedAction(), 1);
    QTest::keyClick(view, Qt::Key_Enter);
    const QList<QPair<int, int>> want{{1, 0}, {1, 1}};
    EXPECT_EQ(pressed, want);

    // One focused object: the selected row's first cell, while the table has the focus.
    auto focusedCells = [grid] {
        // The table itself is counted as well, so the result would be 2 if it claimed the focus
        // next to one of its cells.
        int count = grid->state().focused ? 1 : 0;
        for (int i = 0; i < grid->childCount(); ++i) {
            count += grid->child(i)->state().focused ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(focusedCells(), 1);
    // Index 6 is three headers plus the three cells of row 0, so it is the first cell of row 1,
    // the row left selected by the keys above.
    EXPECT_TRUE(grid->child(3 * 2)->state().focused);
    EXPECT_TRUE(grid->child(3 * 2)->state().selected);
    view->clearFocus();
    EXPECT_EQ(focusedCells(), 0);
    // The same cell is read before and after hiding, so the later check cannot pass on a cell that
    // was invisible all along.
    EXPECT_FALSE(grid->child(3)->state().invisible);
    table.hide();
    EXPECT_TRUE(grid->child(3)->state().invisible) << "a hidden table shows no cells";
}
