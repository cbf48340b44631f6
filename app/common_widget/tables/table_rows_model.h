#pragma once

#include "common_widget/tables/table_cell.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <functional>

// Rows of a painted table built on demand by the caller's builder; only the
// rows a view paints are built (and a bounded number kept).
class TableRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowBuilder = std::function<QList<TableCell>(int row)>;

    explicit TableRowsModel(QObject* parent = nullptr);

    void setRowBuilder(RowBuilder builder);
    void setRowCount(int rows);
    void setColumnCount(int columns);
    // Builds every row again (the caller's data changed).
    void rebuildRows();

    // The cell, or null when the builder gave fewer cells.
    const TableCell* cell(int row, int column) const;
    // The column names screen readers give the header cells (the painted header shows them).
    void setHeaderTitles(const QStringList& titles);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RowBuilder builder_;
    int rows_ = 0;
    int columns_ = 0;
    QStringList headerTitles_;
    mutable QHash<int, QList<TableCell>> built_;
};
