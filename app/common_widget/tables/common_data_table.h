#pragma once

#include "common_widget/tables/table_cell.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class PaintedTableView;
class TableHeaderView;

// A column of CommonDataTable: its title and its share of the row width.
struct CommonTableColumn {
    QString title;
    int flex = 1;
};

// Divider of data tables: 0xFFDFE2FF in the light theme, the high surface
// container in the dark theme.
QColor dataTableDividerColor(const QWidget* context);
// Header fill of data tables: 0xFFFAFAFE in the light theme, the low surface
// container in the dark theme.
QColor dataTableHeaderColor(const QWidget* context);

// A light list of rows in proportional columns under a header line, with
// dividers and an optional fixed-width trailing column (row actions). Rows
// are painted from the caller's builders, only those on screen.
class CommonDataTable : public QWidget {
    Q_OBJECT
public:
    using CellsBuilder = std::function<QList<TableCell>(int row)>;
    using TrailingBuilder = std::function<TableCell(int row)>;
    using RowColorBuilder = std::function<QColor(int row)>;

    CommonDataTable(QList<CommonTableColumn> columns, int rowCount, CellsBuilder cellsBuilder,
                    QWidget* parent = nullptr);

    void setRowCount(int rowCount);
    void refreshRows();
    // Width 0 removes the trailing column.
    void setTrailing(qreal width, TrailingBuilder builder, const QString& title = QString());
    // Unset: theme surface / on-surface-variant.
    void setHeaderColor(std::optional<QColor> color);
    void setHeaderTextColor(std::optional<QColor> color);
    void setRowColorBuilder(RowColorBuilder builder);
    // Unset: dataTableDividerColor.
    void setDividerColor(std::optional<QColor> color);
    // Unset: 16 horizontal, 12 vertical.
    void setRowPadding(std::optional<QMargins> padding);
    void setUppercaseHeaders(bool uppercase);

    bool hasTrailingColumn() const { return trailingWidth_ > 0; }
    QList<int> columnWidths() const;
    PaintedTableView* view() const { return view_; }
    TableHeaderView* header() const { return header_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void updateWidths();
    void updateLook();
    QMargins padding() const;
    QMargins marginsOf(int column, bool header) const;
    int columnCount() const;

    QList<CommonTableColumn> columns_;
    CellsBuilder cellsBuilder_;
    TrailingBuilder trailingBuilder_;
    QString trailingTitle_;
    qreal trailingWidth_ = 0;
    std::optional<QColor> headerColor_;
    std::optional<QColor> headerTextColor_;
    RowColorBuilder rowColorBuilder_;
    std::optional<QColor> dividerColor_;
    std::optional<QMargins> rowPadding_;
    bool uppercase_ = false;
    PaintedTableView* view_;
    TableHeaderView* header_;
};
