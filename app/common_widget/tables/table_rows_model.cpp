/*
 * Serves table cells from a row builder, calling it when a row is first asked for and keeping the
 * result in built_. Both data and outside callers get their cells through cell(). A new row or
 * column count resets the model, while rebuildRows keeps the shape and only reports changed data.
 * Each of these drops the cached rows, as a new builder does too.
 */
#include "common_widget/tables/table_rows_model.h"

namespace {
constexpr int kMaxBuiltRows = 512;
}

TableRowsModel::TableRowsModel(QObject* parent) : QAbstractTableModel(parent) {
}

void TableRowsModel::setRowBuilder(RowBuilder builder) {
    builder_ = std::move(builder);
    rebuildRows();
}

void TableRowsModel::setRowCount(int rows) {
    rows = std::max(0, rows);
    // An equal count keeps the cached rows, so new contents behind the same count need
    // rebuildRows.
    if (rows == rows_) {
        return;
    }
    beginResetModel();
    rows_ = rows;
    built_.clear();
    endResetModel();
}

void TableRowsModel::setColumnCount(int columns) {
    columns = std::max(0, columns);
    if (columns == columns_) {
        return;
    }
    beginResetModel();
    columns_ = columns;
    built_.clear();
    endResetModel();
}

void TableRowsModel::rebuildRows() {
    built_.clear();
    // Without a row or a column there is no valid index to report, so an empty table only clears
    // its cache.
    if (rows_ > 0 && columns_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    }
}

const TableCell* TableRowsModel::cell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || !builder_) {
        return nullptr;
    }
    auto it = built_.find(row);
    if (it == built_.end()) {
        // The cache is dropped whole: the 513th distinct row empties it and is then stored alone.
        // A cell pointer handed out earlier dangles from then on, so callers must use it at once
        // and not keep it.
        if (built_.size() >= kMaxBuiltRows) {
            built_.clear();
        }
        it = built_.insert(row, builder_(row));
    }
    // Checked against the built row and not columns_, since a builder may return fewer cells than
    // there are columns.
    return column < it->size() ? &it->at(column) : nullptr;
}

int TableRowsModel::rowCount(const QModelIndex& parent) const {
    // A table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : rows_;
}

int TableRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const {
    // Turned away first, so that a query for another role, such as a font or a size hint, never
    // builds a row.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole &&
        role != Qt::AccessibleDescriptionRole && role != Qt::ToolTipRole) {
        return {};
    }
    const TableCell* shown = cell(index.row(), index.column());
    if (!shown) {
        return {};
    }
    if (role == Qt::AccessibleDescriptionRole || role == Qt::ToolTipRole) {
        return shown->tooltip.isEmpty() ? QVariant() : QVariant(shown->tooltip);
    }
    // For screen readers the cell's own text wins, then accessibleText, then the tooltips of its
    // buttons.
    if (role == Qt::AccessibleTextRole && shown->text.isEmpty() &&
        !shown->accessibleText.isEmpty()) {
        return shown->accessibleText;
    }
    if (role == Qt::AccessibleTextRole && shown->text.isEmpty() && !shown->actions.isEmpty()) {
        // A cell of icon buttons reads as what they do.
        QStringList names;
        // Buttons with the tooltips "Edit", none and "Delete" read as "Edit, Delete".
        for (const TableIconAction& action : shown->actions) {
            if (!action.tooltip.isEmpty()) {
                names << action.tooltip;
            }
        }
        return names.join(QStringLiteral(", "));
    }
    return shown->text;
}

void TableRowsModel::setHeaderTitles(const QStringList& titles) {
    if (headerTitles_ == titles) {
        return;
    }
    headerTitles_ = titles;
    if (columns_ > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        // Not the section number: a header without a title has no name.
        return headerTitles_.value(section);
    }
    // Row headers count from one: section 0 reads "1".
    return QString::number(section + 1);
}

Qt::ItemFlags TableRowsModel::flags(const QModelIndex& index) const {
    // Rows react to nothing themselves: no selection, no editing.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}
