/*
 * Checks how a SpreadsheetWorkbook turns into sheet tabs, a cell grid and notices, and how the
 * grid reacts to dragged widths, scrolling and zoom. The grid() helper writes each cell's own
 * address as its text, so a test can tell which cell it reads. The active sheet and the zoom live
 * in the provider container, so tests change them by clicks or through the providers and then
 * check the view. Model column 0 holds the row numbers, which puts data column A at index 1.
 */
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/ooxml_document_providers.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/document_preview_notice.h"
#include "features/document/presentation/widgets/spreadsheet_document_view.h"
#include "l10n/app_localizations_scope.h"

#include "framework/state/provider_container.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Row index 1 and column index 1 give "B2": letters come from the zero-based column, and numbers
// start at 1.
SpreadsheetSheet grid(const QString& name, int rows, int columns) {
    SpreadsheetSheet sheet;
    sheet.name = name;
    // The width is stored apart from the rows, so it has to be set to match them.
    sheet.columnCount = columns;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            row << QStringLiteral("%1%2").arg(spreadsheetColumnLabel(c)).arg(r + 1);
        }
        sheet.rows.append(row);
    }
    return sheet;
}

TEST(SpreadsheetView, ColumnLetters) {
    // The cases sit on both sides of each rollover. One and two letters cover 26 + 26 * 26 = 702
    // columns, so 701 is "ZZ" and 702 is the first with three letters.
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"},  {51, "AZ"},
                                                 {52, "BA"}, {99, "CV"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [column, label] : cases) {
        EXPECT_EQ(spreadsheetColumnLabel(column), QLatin1String(label)) << column;
    }
}

class SpreadsheetViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        container = std::make_unique<ProviderContainer>();
        host = std::make_unique<QWidget>();
        new AppLocalizationsScope(host.get());
        host->resize(800, 600);
    }
    void TearDown() override {
        // Deletes the views along with the host while the container they were given still exists.
        host.reset();
        container.reset();
    }

    // The path is the key under which the active sheet is stored, so views in one test need
    // different paths to keep their choices apart. The host owns the returned view.
    SpreadsheetDocumentView* show(SpreadsheetWorkbook workbook, const QString& path) {
        auto* view = new SpreadsheetDocumentView(
            *container, std::make_shared<const SpreadsheetWorkbook>(std::move(workbook)), path,
            std::nullopt, host.get());
        view->resize(host->size());
        host->show();
        // A child added to a host that is already visible stays hidden until it is shown itself,
        // which matters when a test calls this twice.
        view->show();
        QTest::qWait(0);
        return view;
    }

    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> host;
};

TEST_F(SpreadsheetViewTest, TabsShowForMoreThanOneSheetAndKeepTheActiveSheetPerPath) {
    SpreadsheetWorkbook one;
    one.sheets = {grid(QStringLiteral("Only"), 3, 3)};
    EXPECT_TRUE(show(one, QStringLiteral("/tmp/one.xlsx"))->tabs().isEmpty());

    SpreadsheetWorkbook three;
    // The second sheet has no name, so its tab falls back to its position counted from 1, "Sheet
    // 2". The third has no rows or columns.
    three.sheets = {grid(QStringLiteral("Stock"), 3, 3), grid(QString(), 2, 2),
                    SpreadsheetSheet{QStringLiteral("Empty"), {}, 0, false}};
    SpreadsheetDocumentView* view = show(three, QStringLiteral("/tmp/three.xlsx"));
    ASSERT_EQ(view->tabs().size(), 3);
    EXPECT_EQ(view->tabs()[1]->text(), QStringLiteral("Sheet 2"));
    EXPECT_TRUE(view->tabs()[0]->isChecked());

    QTest::mouseClick(view->tabs()[1], Qt::LeftButton);
    EXPECT_EQ(container->read(activeSheetIndexProvider(QStringLiteral("/tmp/three.xlsx"))).state(),
              1);
    ASSERT_NE(view->grid(), nullptr);
    // Row 1, column 2 is "B2", because column 0 is taken by the row numbers.
    EXPECT_EQ(view->grid()->model()->index(1, 2).data().toString(), QStringLiteral("B2"));
    EXPECT_TRUE(view->tabs()[1]->isChecked());
    EXPECT_FALSE(view->tabs()[0]->isChecked());

    // An empty sheet says so; the tabs stay usable.
    QTest::mouseClick(view->tabs()[2], Qt::LeftButton);
    // An empty sheet has no grid at all, so grid() must be asked again after each switch and a
    // pointer from before it must not be kept.
    EXPECT_EQ(view->grid(), nullptr);
    EXPECT_NE(view->findChild<DocumentPreviewErrorView*>(), nullptr);
    QTest::mouseClick(view->tabs()[0], Qt::LeftButton);
    ASSERT_NE(view->grid(), nullptr);
    EXPECT_EQ(view->grid()->model()->index(0, 1).data().toString(), QStringLiteral("A1"));
    // A stored index outside the sheets is clamped.
    container->read(activeSheetIndexProvider(QStringLiteral("/tmp/three.xlsx"))).set(9);
    // Index 9 ends up on the last of the three sheets, index 2. The view follows the provider at
    // once, with no wait in between.
    EXPECT_TRUE(view->tabs()[2]->isChecked());
}

TEST_F(SpreadsheetViewTest, TheTruncatedNoticeGivesTheSheetsOwnCounts) {
    SpreadsheetWorkbook workbook;
    SpreadsheetSheet sheet = grid(QStringLiteral("Big"), 40, 12);
    // The flag brings up the notice; the numbers in it are those of the sheet as loaded, 40 rows
    // and 12 columns.
    sheet.truncated = true;
    workbook.sheets = {sheet};
    SpreadsheetDocumentView* view = show(workbook, QStringLiteral("/tmp/big.xlsx"));
    QStringList shown;
    for (auto* notice : view->findChildren<DocumentPreviewNotice*>()) {
        if (notice->isVisible()) {
            shown << notice->message();
        }
    }
    EXPECT_EQ(shown, QStringList({"Preview only. Formatting may differ from the original.",
                                  "Showing the first 40 rows and 12 columns"}));
}

TEST_F(SpreadsheetViewTest, DraggedWidthsAreKeptAtZoomOneAndTheFrozenColumnStays) {
    SpreadsheetWorkbook workbook;
    workbook.sheets = {grid(QStringLiteral("Wide"), 200, 60)};
    SpreadsheetDocumentView* view = show(workbook, QStringLiteral("/tmp/wide.xlsx"));
    SheetGrid* sheet = view->grid();
    ASSERT_NE(sheet, nullptr);
    // Default widths at zoom 1: 56 for the row numbers and 140 for a data column.
    EXPECT_EQ(sheet->frozenColumn()->columnWidth(0), 56);
    EXPECT_EQ(sheet->columnWidth(1), 140);
    // Section 27 is data column 26, hence "AA".
    EXPECT_EQ(sheet->horizontalHeader()->model()->headerData(27, Qt::Horizontal).toString(),
              QStringLiteral("AA"));

    container->read(documentZoomProvider).zoomTo(std::nullopt, 2.0);
    QTest::qWait(0);
    EXPECT_EQ(sheet->columnWidth(1), 280);
    // Section 3 is column C. Dragged to 200 at zoom 2, it is stored as 200 / 2 = 100, so going
    // back to zoom 1 gives 100, while the untouched column B returns to 140.
    sheet->horizontalHeader()->resizeSection(3, 200);
    EXPECT_EQ(sheet->storedWidth(QStringLiteral("C")), 100.0);
    container->read(documentZoomProvider).zoomTo(std::nullopt, 1.0);
    QTest::qWait(0);
    EXPECT_EQ(sheet->columnWidth(3), 100);
    EXPECT_EQ(sheet->columnWidth(2), 140);

    // The row numbers' own drag is kept too.
    sheet->frozenColumn()->horizontalHeader()->resizeSection(0, 80);
    EXPECT_EQ(sheet->storedWidth(QStringLiteral("#")), 80.0);
    // The grid's viewport starts where the row numbers end, so a wider number column has to push
    // it right by the same amount.
    EXPECT_EQ(sheet->viewport()->geometry().left(), sheet->frameWidth() + 80);
    // Back to the default, which the width check after scrolling expects.
    sheet->frozenColumn()->horizontalHeader()->resizeSection(0, 56);
    // Scrolled right, the row numbers stay at the left edge beside the grid.
    sheet->horizontalScrollBar()->setValue(sheet->horizontalScrollBar()->maximum());
    QTest::qWait(0);
    EXPECT_GT(sheet->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(sheet->frozenColumn()->isVisible());
    EXPECT_EQ(sheet->frozenColumn()->geometry().x(), sheet->frameWidth());
    EXPECT_EQ(sheet->frozenColumn()->columnWidth(0), 56);
    // They follow the grid's vertical scroll.
    sheet->verticalScrollBar()->setValue(340);
    // Both views scroll in pixels, so the same value keeps each number beside its row.
    EXPECT_EQ(sheet->frozenColumn()->verticalScrollBar()->value(), 340);
}

TEST_F(SpreadsheetViewTest, AZoomChangeKeepsTheTopLeftCellInPlace) {
    SpreadsheetWorkbook workbook;
    workbook.sheets = {grid(QStringLiteral("Wide"), 400, 60)};
    SpreadsheetDocumentView* view = show(workbook, QStringLiteral("/tmp/zoom.xlsx"));
    SheetGrid* sheet = view->grid();
    ASSERT_NE(sheet, nullptr);
    // Rows are 34 pixels high and columns 140 wide at zoom 1, so these offsets put a row and a
    // column exactly at the top left corner.
    sheet->verticalScrollBar()->setValue(34 * 50);
    sheet->horizontalScrollBar()->setValue(140 * 10);
    const QModelIndex before = sheet->indexAt(QPoint(1, 1));
    // One step scales by 1.25. A row of 34 becomes 42.5 and is rounded to 43, so the offset has to
    // be worked out from whole rows: 43 * 50 = 2150. Scaling the old offset would give 1700 * 1.25
    // = 2125, which still lies in the row above.
    container->read(documentZoomProvider).zoomIn();
    QTest::qWait(10);
    // Rows of 43 and columns of 175 pixels now: the same row and column start at the top left.
    EXPECT_EQ(sheet->verticalScrollBar()->value(), 43 * 50);
    EXPECT_EQ(sheet->horizontalScrollBar()->value(), 175 * 10);
    // Asks the grid itself which cell is at the corner, so the check holds for what is shown and
    // not just for the scroll values.
    const QModelIndex after = sheet->indexAt(QPoint(1, 1));
    EXPECT_EQ(after.row(), before.row());
    EXPECT_EQ(after.column(), before.column());
}

} // namespace
