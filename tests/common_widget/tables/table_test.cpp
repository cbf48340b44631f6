#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_header_view.h"
#include "common_widget/tables/table_rows_model.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {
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
    EXPECT_EQ(table.rowNumber(0), 61);
    EXPECT_EQ(table.view()->model()->index(0, 0).data().toString(), QStringLiteral("61"));
    EXPECT_EQ(table.view()->model()->index(0, 1).data().toString(), QStringLiteral("Member 0"));
    EXPECT_EQ(table.header()->shownTitle(0), QStringLiteral("No"));

    // Filling the width: fixed columns keep theirs, expanded ones share the rest 1:3.
    const int free = table.view()->viewport()->width() - ReusableTable::kRowNumberWidth - 120;
    QList<int> widths = table.columnWidths();
    EXPECT_EQ(widths.at(0), ReusableTable::kRowNumberWidth);
    EXPECT_EQ(widths.at(1) + widths.at(2), free);
    EXPECT_NEAR(widths.at(2), 3 * widths.at(1), 3);
    EXPECT_EQ(widths.at(3), 120);

    // Scrolling: every column keeps its own width.
    table.setScrollable(true);
    widths = table.columnWidths();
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
            edit.isLoading = loading && row == 1;
            edit.onTap = [&tapped, row] { tapped.append(row); };
            return QList<TableCell>{TableCell::ofActions({edit})};
        },
        3);
    table.resize(400, 300);
    table.show();
    QCoreApplication::processEvents();
    PaintedTableView* view = table.view();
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
    table.refreshRows();
    QTest::mouseMove(view->viewport(), center(1));
    EXPECT_EQ(view->hoveredActionIndex().row(), 1); // still reacts to hover
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, center(1));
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
    icon.setHoverProgress(1);
    EXPECT_EQ(icon.fillColor(), action.accentColor);
    EXPECT_EQ(icon.iconColor(), action.idleColor);

    QTest::mouseClick(&icon, Qt::LeftButton);
    icon.setIsLoading(true);
    QTest::mouseClick(&icon, Qt::LeftButton);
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
    EXPECT_EQ(table.header()->shownTitle(1), QStringLiteral("AMOUNT"));

    table.setTrailing(
        80, [](int row) { return TableCell::ofText(QStringLiteral("t%1").arg(row)); },
        QStringLiteral("Action"));
    QCoreApplication::processEvents();
    EXPECT_EQ(table.view()->model()->columnCount(), 3);
    EXPECT_EQ(table.view()->model()->index(2, 2).data().toString(), QStringLiteral("t2"));
    const QList<int> widths = table.columnWidths();
    EXPECT_EQ(widths.at(0) + widths.at(1) + widths.at(2), table.view()->viewport()->width());
}
