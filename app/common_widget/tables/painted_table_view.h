#pragma once

#include <QFont>
#include <QPersistentModelIndex>
#include <QTableView>

#include <functional>

class TableRowsModel;
class QVariantAnimation;
struct TableCell;

// The grid under the table components: cells come from a TableRowsModel and
// are painted (no widget per row); action buttons in cells react to hover,
// taps and tooltips like HoverableTableIcon. From the keyboard the table is one Tab
// stop: Up and Down (Home, End, page keys) move the selected row, Left and Right the
// selected action button of that row, Enter or Space presses it as a click would.
class PaintedTableView : public QTableView {
    Q_OBJECT
public:
    // Paints a cell's background and borders before its content.
    using CellDecoration =
        std::function<void(QPainter& painter, const QRect& rect, int row, int column)>;

    explicit PaintedTableView(QWidget* parent = nullptr);

    TableRowsModel* rows() const { return rows_; }
    void setCellDecoration(CellDecoration decoration);
    // Inner padding of a column's cells.
    void setCellMargins(std::function<QMargins(int column)> margins);
    void setCellFont(const QFont& font);
    QMargins cellMargins(int column) const;

    // The width a cell needs to show whole, its margins included; -1 when a painted cell
    // does not say.
    int naturalWidth(int row, int column) const;
    // The widest cell of a column among the first `maxRows` rows; -1 when one is unknown.
    int naturalColumnWidth(int column, int maxRows = kMeasuredRows) const;
    // Rows looked at to size the columns: a page of a paged list and then some.
    static constexpr int kMeasuredRows = 100;

    // Where the `action`-th button of a cell is, in viewport coordinates.
    QRect actionRect(const QModelIndex& index, int action) const;
    QModelIndex hoveredActionIndex() const { return hoveredIndex_; }
    int hoveredAction() const { return hoveredIndex_.isValid() ? hoveredAction_ : -1; }
    // The row the keyboard selected (-1 for none) and its chosen action button, counted
    // over the row's cells left to right (-1 when the row has none).
    int selectedRow() const;
    int selectedAction() const;

    void paintCell(QPainter& painter, const QRect& rect, const QModelIndex& index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Hit {
        QModelIndex index;
        int action = -1;
    };
    Hit actionAt(const QPoint& pos) const;
    QRect actionRect(const QRect& cellRect, const QModelIndex& index, int action) const;
    void setHovered(const Hit& hit);
    // The row's action buttons in reading order.
    QList<Hit> rowActions(int row) const;
    void updateRow(int row);

    TableRowsModel* rows_;
    CellDecoration decoration_;
    std::function<QMargins(int)> margins_;
    QFont font_;
    QPersistentModelIndex hoveredIndex_;
    int hoveredAction_ = -1;
    int keyAction_ = 0;
    qreal spinAngle_ = 0;
    bool sawLoading_ = false;
    QVariantAnimation* spin_;
};
