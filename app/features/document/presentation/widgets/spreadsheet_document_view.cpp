/*
 * Shows a workbook as a zoomable grid with a tab for each sheet, drawing cell text through a cache
 * instead of the default delegate. The view listens to the active sheet index, and a tab only
 * writes that index; showSheet then replaces the body with a new grid. Each grid is two table
 * views over one model, the cells and a frozen strip of row numbers, with their vertical scroll
 * bars tied together. Sizes are kept as they are at zoom 1 and multiplied in applyZoom, while the
 * zoom handling keeps the content under the focal point in place.
 */
#include "features/document/presentation/widgets/spreadsheet_document_view.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "features/document/presentation/providers/ooxml_document_providers.h"
#include "features/document/presentation/widgets/document_preview_error_view.h"
#include "features/document/presentation/widgets/document_preview_notice.h"
#include "features/document/presentation/widgets/document_zoom_input.h"
#include "features/document/presentation/widgets/reader_toolbar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Widths at zoom 1. applyZoom multiplies them by the current zoom, and the minimum scales in the
// same way.
constexpr double kRowNumberWidth = 56;
constexpr double kColumnWidth = 140;
constexpr double kMinColumnWidth = 48;

QColor gridLineColor(const AppThemeData& theme) {
    return theme.isDark() ? theme.colorScheme.surfaceContainerHighest() : QColor(0xFFE0E0E0);
}

// Qt accepts only pixel sizes above zero, hence the floor of 1. Fractions are rounded: 13 at zoom
// 1.25 is 16.25 and becomes 16.
QFont sizedFont(const QFont& base, double pixels, int weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// Cells drawn straight from the model's text, each kept as a static text while its width and
// font stay, so a scroll frame shapes only the cells that came into view.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    SheetCellDelegate(const SheetGridModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    // An entry is checked against the cell's width only, so a change of font goes unnoticed.
    // Whoever changes the fonts must call this, as applyZoom does.
    void clear() { texts_.clear(); }

    // Looks up the shaped text of the cell and builds it when it is missing or the column's width
    // has changed. The method is const by Qt's interface, which is why the cache is mutable.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool rowNumber = index.column() == 0;
        // Eight pixels of padding on each side; a cell 16 pixels wide or less has no room for text
        // and is left blank.
        const QRect area = option.rect.adjusted(8, 0, -8, 0);
        if (area.width() <= 0) {
            return;
        }
        // Row and column share one number, the column in the low 24 bits. Row 2, column 3 gives 2
        // × 16777216 + 3 = 33554435. Keys stay distinct as long as the column is below 2^24.
        const quint64 key = (quint64(index.row()) << 24) | quint64(index.column());
        auto found = texts_.find(key);
        if (found == texts_.end() || found->width != area.width()) {
            // Keeps memory bounded on a long scroll. The whole cache is dropped at once, and the
            // visible cells are shaped again as they are painted. Clearing invalidates the
            // iterator, which the insert below sets anew.
            if (texts_.size() > 20000) {
                texts_.clear();
            }
            const QFont& font = rowNumber ? model_->rowNumberFont() : model_->cellFont();
            const QString text = model_->textAt(index.row(), index.column());
            const QFontMetrics metrics(font);
            QStaticText shown(metrics.horizontalAdvance(text) > area.width()
                                  ? metrics.elidedText(text, Qt::ElideRight, area.width())
                                  : text);
            // Cell text that looks like markup must appear as typed; a static text would otherwise
            // guess the format and could render it as rich text.
            shown.setTextFormat(Qt::PlainText);
            shown.setPerformanceHint(QStaticText::AggressiveCaching);
            // Lays the text out now with the font that the painter gets below. A different font at
            // drawing time would make Qt lay it out again.
            shown.prepare(QTransform(), font);
            // Measured before the text is moved into the cache entry.
            const int textWidth = int(std::lround(shown.size().width()));
            found = texts_.insert(
                key, Shown{std::move(shown), area.width(), textWidth, metrics.height()});
        }
        painter->setFont(rowNumber ? model_->rowNumberFont() : model_->cellFont());
        painter->setPen(rowNumber ? model_->rowNumberText() : model_->textColor());
        // Row numbers are centred and cells start at the left. In an area 40 wide that begins at
        // 8, a number 14 wide starts at 8 + 26 / 2 = 21.
        const int x = rowNumber ? area.left() + (area.width() - found->textWidth) / 2 : area.left();
        const int y = area.top() + (area.height() - found->height) / 2;
        painter->drawStaticText(QPoint(x, y), found->text);
    }

private:
    // One cached cell: width is the room it was elided for and decides whether the entry is still
    // valid, while textWidth is what the text really takes up and serves the centring.
    struct Shown {
        QStaticText text;
        int width = 0;
        int textWidth = 0;
        int height = 0;
    };
    const SheetGridModel* model_;
    mutable QHash<quint64, Shown> texts_;
};

// Holds the room of the frozen "#" column at the grid's left, beside (never under) the cells,
// so a scroll moves the drawn cells instead of painting them all again.
class SheetRowNumberRoom : public QHeaderView {
public:
    explicit SheetRowNumberRoom(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    // Paints nothing, because placeFrozen lays the frozen view over this area.
    void paintEvent(QPaintEvent*) override {}
};

// Column letters on the pale brand tint, with the grid's lines.
class SheetHeaderView : public QHeaderView {
public:
    explicit SheetHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QColor fill;
    QColor lines;
    QColor text;

protected:
    // The line rectangles use right and bottom, which in a QRect are the last pixels inside, so
    // neighbouring sections do not paint over them. Section 0 belongs to the row numbers and gets
    // no letter; section 1 is column A.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->fillRect(rect, fill);
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), lines);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), lines);
        if (logicalIndex == 0) {
            return;
        }
        painter->setPen(text);
        painter->setFont(font());
        painter->drawText(rect, Qt::AlignCenter, spreadsheetColumnLabel(logicalIndex - 1));
    }
};

} // namespace

// Counts in letters without a zero: 0 is A, 25 is Z, 26 is AA, 701 is ZZ and 702 is AAA. For 27
// the first turn prepends B (27 % 26 = 1) and leaves 27 / 26 - 1 = 0, the second prepends A and
// leaves -1, which ends the loop with AB. A negative column gives an empty string.
QString spreadsheetColumnLabel(int column) {
    QString label;
    int j = column;
    while (j >= 0) {
        label.prepend(QChar(u'A' + j % 26));
        j = j / 26 - 1;
    }
    return label;
}

SheetGridModel::SheetGridModel(const SpreadsheetSheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(sheet) {
}

// A table's cells have no children, so a valid parent must answer 0.
int SheetGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(sheet_.rows.size());
}

// One more than the sheet has, because column 0 of the model holds the row numbers. Sheet column n
// is model column n + 1.
int SheetGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sheet_.columnCount + 1;
}

// The row must exist, as it is indexed directly. A column past the end of a short row is allowed
// and gives an empty string, so rows need not all have the same length.
QString SheetGridModel::textAt(int row, int column) const {
    return column == 0 ? QString::number(row + 1) : sheet_.rows[row].value(column - 1);
}

// The cell delegate takes text, fonts and colours straight from the model, so these roles serve
// the other readers, such as accessibility and Qt's own size and style queries.
QVariant SheetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const bool rowNumber = index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return rowNumber ? QString::number(index.row() + 1)
                         : sheet_.rows[index.row()].value(index.column() - 1);
    case Qt::FontRole:
        return rowNumber ? rowNumberFont_ : cellFont_;
    case Qt::ForegroundRole:
        return rowNumber ? rowNumberText_ : text_;
    case Qt::TextAlignmentRole:
        return int(rowNumber ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return section == 0 ? QString() : spreadsheetColumnLabel(section - 1);
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    return {};
}

// Stores the styles at once but announces them later. Unchanged values return early, so applying
// the same zoom twice causes no repaint from here.
void SheetGridModel::applyStyles(const QFont& cell, const QFont& rowNumber, const QColor& text,
                                 const QColor& rowNumberText) {
    if (cell == cellFont_ && rowNumber == rowNumberFont_ && text == text_ &&
        rowNumberText == rowNumberText_) {
        return;
    }
    cellFont_ = cell;
    rowNumberFont_ = rowNumber;
    text_ = text;
    rowNumberText_ = rowNumberText;
    // A signal is already queued, and it will find the values just stored.
    if (pending_) {
        return;
    }
    pending_ = true;
    // After the frame that changed the zoom, so a pinch or key repeat repaints rows once.
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        // An empty table has no first and last cell to build the range from.
        if (rowCount() > 0 && columnCount() > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                             {Qt::FontRole, Qt::ForegroundRole});
        }
    });
}

// The grid itself shows the sheet's columns and the child view shows only column 0, both from the
// same model. The zoom is read before applyZoom runs, since the first sizes depend on it.
SheetGrid::SheetGrid(ProviderContainer& container, const SpreadsheetSheet& sheet, QWidget* parent)
    : QTableView(parent), container_(container), model_(new SheetGridModel(sheet, this)),
      frozen_(new QTableView(this)) {
    setObjectName(QStringLiteral("sheetGrid"));
    setModel(model_);
    // This header draws nothing; it reserves the strip at the left that the frozen view covers.
    setVerticalHeader(new SheetRowNumberRoom(this));
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        view->setHorizontalHeader(new SheetHeaderView(view));
        view->setItemDelegate(new SheetCellDelegate(model_, view));
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSortingEnabled(false);
        view->setWordWrap(false);
        view->setTextElideMode(Qt::ElideRight);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        view->horizontalHeader()->setHighlightSections(false);
        view->setFrameShape(QFrame::NoFrame);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frozen_->setObjectName(QStringLiteral("sheetGridRowNumbers"));
    frozen_->setModel(model_);
    // Keyboard focus stays with the grid itself, which has the visible scroll bars.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setAccessibleName(QStringLiteral("#"));
    frozen_->verticalHeader()->hide();
    // The cells' own copy of the row numbers stays hidden under the frozen column's room.
    setColumnHidden(0, true);
    setCornerButtonEnabled(false);
    for (int column = 1; column < model_->columnCount(); ++column) {
        frozen_->setColumnHidden(column, true);
    }
    // The frozen view has to lie above the viewport, its sibling, to be seen at all.
    viewport()->stackUnder(frozen_);
    // The two bars drive each other, so a wheel turn over either view scrolls both. This does not
    // go round in circles, because setValue with the present value emits nothing.
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
            &QScrollBar::setValue);
    // Remembers a width the user dragged as it would be at zoom 1: 200 pixels at zoom 2 is stored
    // as 100 and comes back as 150 at zoom 1.5. Resizes made by applyZoom are skipped, or each
    // default width would be stored as if chosen, with its rounding error.
    const auto stored = [this](int logical, int, int width) {
        if (applyingWidths_) {
            return;
        }
        columnWidths_.insert(columnName(logical), width / zoom_);
        if (logical == 0) {
            placeFrozen();
        }
    };
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, stored);
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this, stored);
    zoom_ = container_.read(documentZoomProvider).state().zoom;
    listenDocumentZoom(container_, this,
                       [this](double previous, double zoom, std::optional<QPointF> focal) {
                           keepPlaceAcrossZoom(focal, previous, zoom);
                       });
    // Colours are copied into palettes and header fields, so a theme change has to push them
    // again.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { applyZoom(); });
    applyZoom();
    frozen_->show();
}

SheetGrid::~SheetGrid() = default;

// The dragged width at zoom 1, or nothing for a column that still has its default.
std::optional<double> SheetGrid::storedWidth(const QString& column) const {
    const auto found = columnWidths_.constFind(column);
    return found == columnWidths_.constEnd() ? std::nullopt : std::optional<double>(*found);
}

// The key for stored widths. The row number column uses a sign that no letter label can equal.
QString SheetGrid::columnName(int column) const {
    return column == 0 ? QStringLiteral("#") : spreadsheetColumnLabel(column - 1);
}

// Brings fonts, colours, row heights and column widths in line with the zoom and the theme. It is
// called for changes of either, and leaves the scroll position to keepPlaceAcrossZoom.
void SheetGrid::applyZoom() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const double z = zoom_;
    const QColor variant = theme.colorScheme.onSurfaceVariant();
    model_->applyStyles(sizedFont(font(), 13 * z), sizedFont(font(), 12 * z),
                        theme.colorScheme.onSurface, variant);
    // From here to the reset below, sectionResized comes from this method and not from the user,
    // and the handler in the constructor must ignore it.
    applyingWidths_ = true;
    for (QTableView* view : {static_cast<QTableView*>(this), frozen_}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, theme.colorScheme.surface);
        palette.setColor(QPalette::Window, theme.colorScheme.surface);
        palette.setColor(QPalette::Mid, gridLineColor(theme));
        view->setPalette(palette);
        view->viewport()->setPalette(palette);
        auto* header = static_cast<SheetHeaderView*>(view->horizontalHeader());
        header->fill = appColors(theme).brandTintBg;
        header->lines = gridLineColor(theme);
        header->text = variant;
        header->setFont(sizedFont(font(), 12 * z, QFont::DemiBold));
        // The cached texts were shaped with the previous font.
        static_cast<SheetCellDelegate*>(view->itemDelegate())->clear();
        view->setShowGrid(true);
        // The style's own minimum could otherwise stop rows from shrinking with a small zoom; at
        // 0.5 a row is 17 pixels high.
        view->verticalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setDefaultSectionSize(int(std::lround(34 * z)));
        view->horizontalHeader()->setFixedHeight(int(std::lround(32 * z)));
        view->horizontalHeader()->setMinimumSectionSize(int(std::lround(kMinColumnWidth * z)));
    }
    // Each width is computed from its zoom 1 value and not from the current one, so rounding does
    // not build up over many zoom steps. A default column at 1.25 is 140 × 1.25 = 175. Column 0 is
    // sized in the frozen view only, as the grid keeps its own copy hidden.
    for (int column = 0; column < model_->columnCount(); ++column) {
        const double base =
            columnWidths_.value(columnName(column), column == 0 ? kRowNumberWidth : kColumnWidth);
        const int width = int(std::lround(base * z));
        if (column == 0) {
            frozen_->setColumnWidth(0, width);
        } else {
            setColumnWidth(column, width);
        }
    }
    applyingWidths_ = false;
    placeFrozen();
}

// Notes which row and column lie under the focal point and how far into them, applies the new
// zoom, then scrolls so that the same spot is under the point again. Without a focal point the top
// left corner of the viewport is kept.
void SheetGrid::keepPlaceAcrossZoom(std::optional<QPointF> focalPoint, double previous,
                                    double zoom) {
    Q_UNUSED(previous);
    // The focal point as the zoom input reports it, in the viewport's coordinates.
    QPointF focal;
    if (focalPoint) {
        focal = parentWidget() ? QPointF(viewport()->mapFrom(parentWidget(), focalPoint->toPoint()))
                               : *focalPoint;
        // A point over the headers maps to a negative position and is moved to the first visible
        // pixel.
        focal.setX(std::max(0.0, focal.x()));
        focal.setY(std::max(0.0, focal.y()));
    }
    if (!zoomBase_) {
        // All changes until the next frame are measured from where the first one began.
        const auto anchor = [](const QHeaderView* header, const QScrollBar* bar, double f) {
            // The position in the content, not the viewport. With rows of 34, the bar at 100 and
            // the focal point at 50 it is 150, which lies in row index 4 (136 to 170) at a
            // fraction of 14 / 34.
            const double point = bar->value() + f;
            const int section = header->logicalIndexAt(int(point) - bar->value());
            // Past the last section there is nothing to hold on to; the target for this axis
            // becomes 0.
            if (section < 0) {
                return AxisAnchor{-1, 0, f};
            }
            // Keeps the division below defined for a section of size zero.
            const int size = std::max(1, header->sectionSize(section));
            return AxisAnchor{section, (point - header->sectionPosition(section)) / size, f};
        };
        zoomBase_ =
            ZoomBase{anchor(verticalHeader(), verticalScrollBar(), focal.y()),
                     anchor(horizontalHeader(), horizontalScrollBar(), focal.x()), QPointF()};
        QTimer::singleShot(0, this, [self = QPointer<SheetGrid>(this)] {
            if (self) {
                self->finishZoom();
            }
        });
    }
    // The anchor must be taken before this point, as applyZoom changes the section sizes it is
    // measured in.
    zoom_ = zoom;
    applyZoom();
    // Refreshes the scroll bar ranges for the new sizes first; setValue would otherwise cut the
    // target off at the old maximum.
    updateGeometries();
    // Turns an anchor back into a scroll value. For row index 4, fraction 14 / 34 and focal 50,
    // rows doubled to 68 give 272 + 28 - 50 = 250: the content position went from 150 to 300 and
    // is still 50 below the top.
    const auto target = [](const QHeaderView* header, const AxisAnchor& anchor) {
        if (anchor.section < 0) {
            return 0.0;
        }
        return header->sectionPosition(anchor.section) +
               anchor.fraction * header->sectionSize(anchor.section) - anchor.focal;
    };
    zoomBase_->target = QPointF(target(horizontalHeader(), zoomBase_->horizontal),
                                target(verticalHeader(), zoomBase_->vertical));
    verticalScrollBar()->setValue(int(std::lround(zoomBase_->target.y())));
    horizontalScrollBar()->setValue(int(std::lround(zoomBase_->target.x())));
}

// Runs once after a burst of zoom changes and repeats the last scroll with the ranges brought up
// to date. The base is taken out before the early return, so even a hidden grid starts its next
// zoom from a new anchor.
void SheetGrid::finishZoom() {
    const std::optional<ZoomBase> base = std::exchange(zoomBase_, std::nullopt);
    if (!base || !isVisible()) {
        return;
    }
    updateGeometries();
    for (auto [bar, target] : {std::pair{verticalScrollBar(), base->target.y()},
                               std::pair{horizontalScrollBar(), base->target.x()}}) {
        // The target is unclamped and can be negative or past the end near the sheet's borders.
        const int wanted = std::clamp(int(std::lround(target)), 0, bar->maximum());
        if (wanted != bar->value()) {
            bar->setValue(wanted);
        }
    }
}

// Makes the reserved strip as wide as the frozen column and lays the frozen view over it. The
// width test matters: updateGeometries can resize the viewport, which leads back here through
// resizeEvent, and equal widths end that round.
void SheetGrid::placeFrozen() {
    const int width = frozen_->columnWidth(0);
    if (verticalHeader()->width() != width) {
        verticalHeader()->setFixedWidth(width);
        updateGeometries();
    }
    // The height covers the header and the viewport but stops above the horizontal scroll bar.
    frozen_->setGeometry(frameWidth(), frameWidth(), width,
                         viewport()->height() + horizontalHeader()->height());
    frozen_->raise();
}

void SheetGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozen();
}

// The buttons do not exclude each other by themselves, because showSheet sets the checked state of
// every tab from the active index.
SheetTab::SheetTab(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(label);
    QFont base = font();
    base.setPixelSize(AppTextScale::scaled(13));
    setFont(base);
}

QSize SheetTab::sizeHint() const {
    // Wide enough for the selected (semi-bold) label, so selecting a tab never cuts it.
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(bold);
    const int width = int(std::ceil(metrics.horizontalAdvance(text()))) + 2;
    // The 28 and 12 are the padding of 14 and 6 on each side that paintEvent takes off again. A
    // label 300 wide is capped at 240, so the tab is 268 wide and the text is elided.
    return QSize(std::min(width, 240) + 28, int(std::ceil(metrics.height())) + 12);
}

// The size hint is measured from the font, so the layout has to ask for it again.
void SheetTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void SheetTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(theme);
    // Half a pixel inwards puts the one pixel outline on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    if (isChecked()) {
        painter.fillPath(path, colors.brandTintBg);
        painter.setPen(QPen(colors.brandText, 1));
        painter.drawPath(path);
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme.colorScheme.primary, 2));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 5, 5);
    }
    QFont label = font();
    label.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    painter.setFont(label);
    painter.setPen(isChecked() ? colors.brandText : theme.colorScheme.onSurfaceVariant());
    const QRect textArea = rect().adjusted(14, 6, -14, -6);
    painter.drawText(textArea, Qt::AlignCenter,
                     QFontMetrics(label).elidedText(text(), Qt::ElideRight, textArea.width()));
}

namespace {

// The strip of sheet tabs: 44 high, the surface with a divider below.
class SheetTabStrip : public QWidget {
public:
    explicit SheetTabStrip(QWidget* parent) : QWidget(parent) { setFixedHeight(44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.fillRect(rect(), theme.colorScheme.surface);
        painter.fillRect(QRect(0, height() - 1, width(), 1), appColors(theme).divider);
    }
};

} // namespace

// Without a workbook or sheets only the message is shown and no listener is attached, so showSheet
// can count on at least one sheet.
SpreadsheetDocumentView::SpreadsheetDocumentView(
    ProviderContainer& container, std::shared_ptr<const SpreadsheetWorkbook> workbook, QString path,
    std::optional<QString> watermarkText, QWidget* parent)
    : QWidget(parent), container_(container), workbook_(std::move(workbook)),
      path_(std::move(path)), watermarkText_(std::move(watermarkText)) {
    setObjectName(QStringLiteral("spreadsheetDocumentView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    if (!workbook_ || workbook_->sheets.isEmpty()) {
        layout->addWidget(new DocumentPreviewErrorView(texts.nothing_to_preview(), {}, this));
        return;
    }
    layout->addWidget(new DocumentZoomBar(container_, this));
    layout->addWidget(new DocumentPreviewNotice(texts.preview_formatting_may_differ(), this));
    truncatedNotice_ = new DocumentPreviewNotice(QString(), this);
    layout->addWidget(truncatedNotice_);
    if (workbook_->sheets.size() > 1) {
        auto* strip = new SheetTabStrip(this);
        strip->setAccessibleName(texts.spreadsheet_sheets());
        auto* scroll = new QScrollArea(strip);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* row = new QWidget;
        row->setAutoFillBackground(false);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 6, 12, 6);
        rowLayout->setSpacing(8);
        for (qsizetype i = 0; i < workbook_->sheets.size(); ++i) {
            const QString name = workbook_->sheets[i].name;
            // An unnamed sheet is labelled by its place, counted from 1.
            const QString label =
                name.isEmpty() ? QString(texts.spreadsheet_sheet_number())
                                     .replace(QStringLiteral("{number}"), QString::number(i + 1))
                               : name;
            auto* tab = new SheetTab(label, row);
            // The click changes only the shared index for this path; the listener below does the
            // switching. A checkable button unchecks itself when clicked while checked, and an
            // unchanged index need not bring showSheet round to correct that, hence the setChecked
            // here.
            connect(tab, &QAbstractButton::clicked, this, [this, i] {
                container_.read(activeSheetIndexProvider(path_)).set(int(i));
                // A tap on the shown tab keeps it shown.
                tabs_[i]->setChecked(true);
            });
            rowLayout->addWidget(tab);
            tabs_.append(tab);
        }
        rowLayout->addStretch(1);
        scroll->setWidget(row);
        auto* stripLayout = new QHBoxLayout(strip);
        // The bottom margin of 1 leaves the strip's divider line uncovered.
        stripLayout->setContentsMargins(0, 0, 0, 1);
        stripLayout->addWidget(scroll);
        layout->addWidget(strip);
    }
    container_.listen(
        activeSheetIndexProvider(path_), this, [this](const int& index) { showSheet(index); },
        true);
    if (watermarkText_) {
        WatermarkParams params;
        params.text = *watermarkText_;
        params.color = TiledWatermark::onPaper();
        params.fontSize = 13;
        params.gap = 64;
        params.rowSpacing = 56;
        new TiledWatermark(params, this);
    }
}

SpreadsheetDocumentView::~SpreadsheetDocumentView() = default;

// Clamps the index first, so a value kept from elsewhere cannot run past the workbook: 5 with
// three sheets shows the last one, index 2.
void SpreadsheetDocumentView::showSheet(int index) {
    const int active = std::clamp(index, 0, int(workbook_->sheets.size()) - 1);
    // The tabs are set before the early return, so they are right even when the sheet itself does
    // not change.
    for (int i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->setChecked(i == active);
    }
    if (active == active_) {
        return;
    }
    active_ = active;
    const SpreadsheetSheet& sheet = workbook_->sheets[active];
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    auto* notice = static_cast<DocumentPreviewNotice*>(truncatedNotice_);
    notice->setMessage(
        QString(texts.spreadsheet_showing_first())
            .replace(QStringLiteral("{rows}"), QString::number(sheet.rows.size()))
            .replace(QStringLiteral("{columns}"), QString::number(sheet.columnCount)));
    notice->setVisible(sheet.truncated);
    // Hiding takes the old body out of the layout at once, while deleteLater frees it on a later
    // turn, after any event now being handled in it. The grid lives inside the body, so its
    // pointer is cleared too.
    if (body_) {
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
        grid_ = nullptr;
    }
    if (sheet.rows.isEmpty()) {
        body_ = new DocumentPreviewErrorView(texts.nothing_to_preview(), {}, this);
    } else {
        // The grid is made without a parent and handed to the zoom input. grid_ stays null for an
        // empty sheet, which shows a message instead.
        grid_ = new SheetGrid(container_, sheet);
        body_ = new DocumentZoomInput(container_, grid_, this);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
    // The body just added is the topmost child and would cover the watermark.
    if (auto* watermark = findChild<TiledWatermark*>(QString(), Qt::FindDirectChildrenOnly)) {
        watermark->raise();
    }
}
