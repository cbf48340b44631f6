#pragma once

#include "common_widget/tables/table_cell.h"

#include <QColor>
#include <QWidget>

#include <functional>

class PaintedTableView;
class QScrollBar;
class TableHeaderView;

// A column of ReusableTable.
struct HorizontalHeaderModel {
    QString title;
    // Fixed width of the column's cells.
    qreal width = 200;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Take a share of the free width (only when the table does not scroll).
    bool isExpanded = false;
    int flex = 1;
};

// The bordered grid of list pages: a brand-coloured header, rows striped by
// parity, optional row numbers, fixed or proportional column widths. Rows are
// painted from the caller's builder, only those on screen. No sorting,
// selection or empty view: callers show EmptyStateView instead.
class ReusableTable : public QWidget {
    Q_OBJECT
public:
    using RowBuilder = std::function<QList<TableCell>(int row)>;

    ReusableTable(QList<HorizontalHeaderModel> headers, RowBuilder rowBuilder, int rowCount,
                  QWidget* parent = nullptr);

    void setHeaders(QList<HorizontalHeaderModel> headers);
    void setRowCount(int rowCount);
    // The caller's rows changed: build the visible ones again.
    void refreshRows();
    void setRowHeight(qreal height);
    void setHeaderHeight(qreal height);
    // True: fixed widths and horizontal scrolling; false: the table fills its
    // width and expanded columns share what the fixed ones leave.
    void setScrollable(bool scrollable);
    // A leading 50-px "No" column.
    void setShowRowNumber(bool show);
    // The page shown, for continuous row numbers.
    void setPage(int page, int perPage = 30);
    void setContinuousNumbering(bool continuous);
    // Cell borders are drawn in it at 0.2 opacity.
    void setBorderColor(const QColor& color);

    // The number in the "No" column of `row`.
    int rowNumber(int row) const;
    // Current widths of the columns (the "No" column first when shown).
    QList<int> columnWidths() const;
    PaintedTableView* view() const { return view_; }
    TableHeaderView* header() const { return header_; }
    QScrollBar* verticalScrollBar() const;

    static constexpr int kRowNumberWidth = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void updateWidths();
    void updateLook();
    void retranslate();
    int dataColumn(int column) const { return showRowNumber_ ? column - 1 : column; }

    QList<HorizontalHeaderModel> headers_;
    RowBuilder rowBuilder_;
    PaintedTableView* view_;
    TableHeaderView* header_;
    qreal rowHeight_ = 50;
    qreal headerHeight_ = 42;
    bool scrollable_ = false;
    bool showRowNumber_ = false;
    int page_ = 1;
    int perPage_ = 30;
    bool continuous_ = false;
    QColor borderColor_ = QColor::fromRgba(kBrandColor);
    QString numberTitle_;
};
