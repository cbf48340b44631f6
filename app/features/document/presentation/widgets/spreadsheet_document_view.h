#pragma once

#include "features/document/data/parsers/spreadsheet_workbook.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ProviderContainer;

// Spreadsheet letters of a column: 0 is A, 25 Z, 26 AA.
QString spreadsheetColumnLabel(int column);

// One sheet as the grid shows it: column 0 holds the row numbers ("#"), then A, B, ...
class SheetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetGridModel(const SpreadsheetSheet& sheet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Styles follow a zoom change after the current frame, and only when they changed.
    void applyStyles(const QFont& cell, const QFont& rowNumber, const QColor& text,
                     const QColor& rowNumberText);
    const QFont& cellFont() const { return cellFont_; }
    const QFont& rowNumberFont() const { return rowNumberFont_; }
    const QColor& textColor() const { return text_; }
    const QColor& rowNumberText() const { return rowNumberText_; }
    QString textAt(int row, int column) const;

private:
    const SpreadsheetSheet& sheet_;
    QFont cellFont_;
    QFont rowNumberFont_;
    QColor text_;
    QColor rowNumberText_;
    bool pending_ = false;
};

// The read-only grid of one sheet with its frozen "#" column; dragged widths are kept at
// zoom 1 while the sheet stays shown.
class SheetGrid : public QTableView {
    Q_OBJECT
public:
    SheetGrid(ProviderContainer& container, const SpreadsheetSheet& sheet,
              QWidget* parent = nullptr);
    ~SheetGrid() override;

    QTableView* frozenColumn() const { return frozen_; }
    SheetGridModel* gridModel() const { return model_; }
    // The width at zoom 1 the user dragged a column to, by its name ("#", "A", ...).
    std::optional<double> storedWidth(const QString& column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The row or column under the focal point and how far into it the point lies.
    struct AxisAnchor {
        int section = -1;
        double fraction = 0;
        double focal = 0;
    };
    struct ZoomBase {
        AxisAnchor vertical;
        AxisAnchor horizontal;
        // The offsets last asked for.
        QPointF target;
    };

    void applyZoom();
    void keepPlaceAcrossZoom(std::optional<QPointF> focalPoint, double previous, double zoom);
    void finishZoom();
    void placeFrozen();
    QString columnName(int column) const;

    ProviderContainer& container_;
    SheetGridModel* model_;
    QTableView* frozen_;
    QHash<QString, double> columnWidths_;
    double zoom_ = 1;
    bool applyingWidths_ = false;
    std::optional<ZoomBase> zoomBase_;
};

// A sheet tab of the strip above the grid.
class SheetTab : public QAbstractButton {
    Q_OBJECT
public:
    SheetTab(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// A parsed workbook inside the viewer: zoom bar, notices, the sheet tabs when there is more
// than one sheet, and the current sheet's grid.
class SpreadsheetDocumentView : public QWidget {
    Q_OBJECT
public:
    SpreadsheetDocumentView(ProviderContainer& container,
                            std::shared_ptr<const SpreadsheetWorkbook> workbook, QString path,
                            std::optional<QString> watermarkText, QWidget* parent = nullptr);
    ~SpreadsheetDocumentView() override;

    SheetGrid* grid() const { return grid_; }
    QList<SheetTab*> tabs() const { return tabs_; }
    int activeSheet() const { return active_; }

private:
    void showSheet(int index);

    ProviderContainer& container_;
    std::shared_ptr<const SpreadsheetWorkbook> workbook_;
    QString path_;
    std::optional<QString> watermarkText_;
    QList<SheetTab*> tabs_;
    QWidget* body_ = nullptr;
    SheetGrid* grid_ = nullptr;
    QWidget* truncatedNotice_ = nullptr;
    int active_ = -1;
};
