/*
 * Draws table cells straight from the row model and turns pointer and key events into taps on the
 * buttons painted inside them. The delegate hands each cell to paintCell, and actionRect gives the
 * button geometry for painting, hit testing and tooltips alike, so what is drawn and what reacts
 * stay in step. Hover is kept as a persistent index plus button number, the keyboard choice as a
 * position in the current row's button list. Painting also drives the spinner: loading buttons met
 * during a paint decide whether the animation runs, and its ticks request the next paint.
 */
#include "common_widget/tables/painted_table_view.h"

#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/tables/hoverable_table_icon.h"
#include "common_widget/tables/table_rows_model.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
// Used both between a cell's text and its first button and between neighbouring buttons.
// naturalWidth and actionRect must count it the same way, or measured columns would not fit their
// buttons.
constexpr int kActionGap = 8;

// Keeps the painting in the view, where hover, keyboard choice and spinner angle live; the style
// option's own state is not used.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(PaintedTableView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        view_->paintCell(*painter, option.rect, index);
    }

private:
    PaintedTableView* view_;
};
} // namespace

PaintedTableView::PaintedTableView(QWidget* parent) : QTableView(parent) {
    rows_ = new TableRowsModel(this);
    setModel(rows_);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop; a click still acts on what it hits without taking the focus.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    keyboard_focus::track();
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends move events just while a button is held down, and hover would not
    // work.
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    font_ = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 400, 1.3});
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1000);
    spin_->setLoopCount(-1);
    // The loop count of -1 makes this run until paintEvent stops it.
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        spinAngle_ = value.toReal();
        viewport()->update();
    });
}

void PaintedTableView::setCellDecoration(CellDecoration decoration) {
    decoration_ = std::move(decoration);
    viewport()->update();
}

void PaintedTableView::setCellMargins(std::function<QMargins(int)> margins) {
    margins_ = std::move(margins);
    viewport()->update();
}

void PaintedTableView::setCellFont(const QFont& font) {
    font_ = font;
    viewport()->update();
}

QMargins PaintedTableView::cellMargins(int column) const {
    return margins_ ? margins_(column) : QMargins(8, 0, 8, 0);
}

// Text and buttons stand side by side, so their widths add up, while a custom painting shares the
// same area, so the wider of the two counts. Text of 40.2 px with two buttons gives 40.2 + 8 + 60
// + 8 = 116.2, rounded up to 117; the extra pixel and margins of 8 on both sides make 134.
int PaintedTableView::naturalWidth(int row, int column) const {
    const TableCell* cell = rows_->cell(row, column);
    const QMargins margins = cellMargins(column);
    if (!cell) {
        return margins.left() + margins.right();
    }
    qreal width = 0;
    if (cell->paint) {
        // A custom painting without a measure function makes the whole cell unknown, even if it
        // also has text or buttons.
        if (!cell->measure) {
            return -1;
        }
        width = cell->measure(viewport()->font());
    }
    qreal line = 0;
    if (!cell->text.isEmpty()) {
        line = QFontMetricsF(font_).horizontalAdvance(cell->text);
    }
    if (!cell->actions.isEmpty()) {
        const qsizetype count = cell->actions.size();
        line += (cell->text.isEmpty() ? 0 : kActionGap) + count * HoverableTableIcon::kSize +
                (count - 1) * kActionGap;
    }
    // A pixel over: elision compares the text with whole pixels.
    return int(std::ceil(std::max(width, line))) + 1 + margins.left() + margins.right();
}

// One unmeasurable cell makes the whole column unknown, since a maximum over the others could be
// too small. A table without rows gives 0.
int PaintedTableView::naturalColumnWidth(int column, int maxRows) const {
    int widest = 0;
    const int rows = std::min(rows_->rowCount(), maxRows);
    for (int row = 0; row < rows; ++row) {
        const int width = naturalWidth(row, column);
        if (width < 0) {
            return -1;
        }
        widest = std::max(widest, width);
    }
    return widest;
}

// Takes the cell rectangle as an argument so that painting can use the one the delegate was given;
// the public overload looks it up through visualRect. A missing cell or a button number out of
// range gives an empty rectangle, which contains no point.
QRect PaintedTableView::actionRect(const QRect& cellRect, const QModelIndex& index,
                                   int action) const {
    const TableCell* cell = rows_->cell(index.row(), index.column());
    if (!cell || action < 0 || action >= cell->actions.size()) {
        return {};
    }
    const QRect content = cellRect.marginsRemoved(cellMargins(index.column()));
    int x = content.left();
    if (!cell->text.isEmpty()) {
        x += QFontMetrics(font_).horizontalAdvance(cell->text) + kActionGap;
    } else if (cell->alignment & Qt::AlignHCenter) {
        // A cell of buttons alone may stand them in its middle.
        const int count = int(cell->actions.size());
        const int group = count * HoverableTableIcon::kSize + (count - 1) * kActionGap;
        // Two buttons take 30 + 8 + 30 = 68 px, so in a content width of 100 the group starts 16
        // px in and the second button 54 px in. When the group is wider than the content, the max
        // keeps it starting at the left edge.
        x += std::max(0, (content.width() - group) / 2);
    }
    x += action * (HoverableTableIcon::kSize + kActionGap);
    const int y = cellRect.top() + (cellRect.height() - HoverableTableIcon::kSize) / 2;
    return QRect(x, y, HoverableTableIcon::kSize, HoverableTableIcon::kSize);
}

QRect PaintedTableView::actionRect(const QModelIndex& index, int action) const {
    return actionRect(visualRect(index), index, action);
}

void PaintedTableView::paintEvent(QPaintEvent* event) {
    // The base class paints the cells through the delegate, and paintCell raises this flag for a
    // loading button. It therefore has to be cleared before that call and read after it.
    sawLoading_ = false;
    QTableView::paintEvent(event);
    if (const int row = selectedRow(); row >= 0 && keyboard_focus::ringShown(this)) {
        QPainter painter(viewport());
        // First and last cell together span the whole row. The ring is drawn after the base paint
        // so that cell backgrounds do not cover it.
        const QRect band = visualRect(rows_->index(row, 0))
                               .united(visualRect(rows_->index(row, rows_->columnCount() - 1)));
        keyboard_focus::paintRing(painter, this, QRectF(band), 4);
    }
    // The spinner only turns while a loading button is on screen.
    if (sawLoading_ && spin_->state() != QAbstractAnimation::Running) {
        spin_->start();
    } else if (!sawLoading_ && spin_->state() == QAbstractAnimation::Running) {
        spin_->stop();
    }
}

int PaintedTableView::selectedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// keyAction_ is clamped on reading because a rebuild can leave the row with fewer buttons: a
// stored 2 in a row that now has two buttons gives 1. A row without buttons, or no row at all,
// gives -1.
int PaintedTableView::selectedAction() const {
    const int row = selectedRow();
    const qsizetype count = row < 0 ? 0 : rowActions(row).size();
    return count == 0 ? -1 : int(std::clamp<qsizetype>(keyAction_, 0, count - 1));
}

// Positions in this list are what keyAction_ counts. With one button in the first cell and two in
// the second, position 2 is the second cell's button 1. Missing cells are skipped, so each hit
// refers to an existing cell and button.
QList<PaintedTableView::Hit> PaintedTableView::rowActions(int row) const {
    QList<Hit> hits;
    for (int column = 0; column < rows_->columnCount(); ++column) {
        const TableCell* cell = rows_->cell(row, column);
        for (int i = 0; cell && i < cell->actions.size(); ++i) {
            hits.append({rows_->index(row, column), i});
        }
    }
    return hits;
}

// Callers pass -1 when no row is current, and a previous row may be gone by now; the range check
// turns both into no work.
void PaintedTableView::updateRow(int row) {
    if (row >= 0 && row < rows_->rowCount()) {
        viewport()->update(visualRect(rows_->index(row, 0))
                               .united(visualRect(rows_->index(row, rows_->columnCount() - 1)))
                               .adjusted(-1, -1, 1, 1));
    }
}

void PaintedTableView::keyPressEvent(QKeyEvent* event) {
    const int row = selectedRow();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int count = row < 0 ? 0 : int(rowActions(row).size());
        if (count > 0) {
            const int step = event->key() == Qt::Key_Right ? 1 : -1;
            // Starting from selectedAction rather than the raw keyAction_ brings a stale value
            // back into range first. The clamp makes the choice stop at the row's ends instead of
            // wrapping round.
            keyAction_ = std::clamp(selectedAction() + step, 0, count - 1);
            updateRow(row);
        }
        // Accepted even when the row has no buttons, so that the base class does not move the
        // current cell sideways.
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        const int action = selectedAction();
        if (action >= 0) {
            const Hit hit = rowActions(row).at(action);
            // No null check is needed here: rowActions lists a button just when its cell exists.
            const TableCell* cell = rows_->cell(hit.index.row(), hit.index.column());
            // Copy: the tap may rebuild the rows.
            const TableIconAction pressed = cell->actions.at(hit.action);
            if (!pressed.isLoading && pressed.onTap) {
                pressed.onTap();
            }
        }
        event->accept();
        return;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore();
        return;
    default:
        // Up, Down, Home, End and the page keys move the current index in the base class, and the
        // change comes back through currentChanged.
        QTableView::keyPressEvent(event);
    }
}

void PaintedTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // Gives the keys a row to work on when none is current; an earlier selection is kept when
    // focus returns.
    if (!currentIndex().isValid() && rows_->rowCount() > 0 && rows_->columnCount() > 0) {
        setCurrentIndex(rows_->index(0, 0));
    }
    updateRow(selectedRow());
}

void PaintedTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    updateRow(selectedRow());
}

void PaintedTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // A new row starts at its first button. A move within the same row keeps the chosen button and
    // just repaints.
    if (current.row() != previous.row()) {
        keyAction_ = 0;
        updateRow(previous.row());
    }
    updateRow(current.row());
}

// Layers go down in a fixed order: decoration, selection tint, custom painting, text, then
// buttons. Save and restore keep font, pen and clip changes from leaking into the next cell, so an
// early return has to restore too.
void PaintedTableView::paintCell(QPainter& painter, const QRect& rect, const QModelIndex& index) {
    painter.save();
    // Runs before the missing-cell check, so a place without a cell still gets its background and
    // borders.
    if (decoration_) {
        decoration_(painter, rect, index.row(), index.column());
    }
    const bool keyRow = hasFocus() && index.row() == selectedRow();
    if (keyRow) {
        // The selected row: tinted under its content.
        painter.fillRect(rect, AppTheme::selectionColor(ThemeController::themeOf(this)));
    }
    const TableCell* cell = rows_->cell(index.row(), index.column());
    if (!cell) {
        painter.restore();
        return;
    }
    const QRect content = rect.marginsRemoved(cellMargins(index.column()));
    if (cell->paint) {
        // Holds the cell's own painting inside the margins. Clipping is switched off again before
        // text and buttons are drawn.
        painter.setClipRect(content);
        cell->paint(painter, QRectF(content));
        painter.setClipping(false);
    }
    if (!cell->text.isEmpty()) {
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setFont(font_);
        painter.setPen(cell->textColor.isValid() ? cell->textColor
                                                 : appColors(theme).tableCellText);
        const QString shown =
            QFontMetrics(font_).elidedText(cell->text, Qt::ElideRight, content.width());
        painter.drawText(content, int(cell->alignment), shown);
    }
    int chosenHere = -1;
    if (keyRow) {
        // selectedAction counts over the whole row while the loop below counts within one cell, so
        // the choice is translated and kept just when it falls in this column.
        const int chosen = selectedAction();
        const QList<Hit> actions = rowActions(index.row());
        if (chosen >= 0 && actions.at(chosen).index.column() == index.column()) {
            chosenHere = actions.at(chosen).action;
        }
    }
    for (int i = 0; i < cell->actions.size(); ++i) {
        const TableIconAction& action = cell->actions.at(i);
        // Pointer and keyboard choice share one look. Painted buttons jump between progress 0 and
        // 1, with no animation in between.
        const bool hovered = (hoveredIndex_ == index && hoveredAction_ == i) || i == chosenHere;
        sawLoading_ = sawLoading_ || action.isLoading;
        HoverableTableIcon::paint(painter, QRectF(actionRect(rect, index, i)), action,
                                  hovered ? 1.0 : 0.0, spinAngle_);
    }
    painter.restore();
}

// Works in viewport coordinates. A point beside the buttons or in the gap between two of them
// gives the default hit: an invalid index and action -1.
PaintedTableView::Hit PaintedTableView::actionAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    const TableCell* cell = index.isValid() ? rows_->cell(index.row(), index.column()) : nullptr;
    if (!cell) {
        return {};
    }
    for (int i = 0; i < cell->actions.size(); ++i) {
        if (actionRect(index, i).contains(pos)) {
            return {index, i};
        }
    }
    return {};
}

// The early return keeps moves within one button from repainting at every mouse event. The old
// cell's area has to be requested before hoveredIndex_ is overwritten, or it would keep its hover
// look.
void PaintedTableView::setHovered(const Hit& hit) {
    if (QModelIndex(hoveredIndex_) == hit.index && hoveredAction_ == hit.action) {
        return;
    }
    if (hoveredIndex_.isValid()) {
        viewport()->update(visualRect(hoveredIndex_));
    }
    hoveredIndex_ = hit.index;
    hoveredAction_ = hit.action;
    if (hit.index.isValid()) {
        viewport()->update(visualRect(hit.index));
    }
    viewport()->setCursor(hit.index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PaintedTableView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(actionAt(event->position().toPoint()));
    QTableView::mouseMoveEvent(event);
}

void PaintedTableView::mousePressEvent(QMouseEvent* event) {
    // Not passed to the base class, which would otherwise make the clicked cell current. Buttons
    // act on release.
    event->accept();
}

void PaintedTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a fast double click arrives here instead of in mousePressEvent; its
    // release still reaches mouseReleaseEvent and counts as another tap.
    event->accept();
}

void PaintedTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Hit hit = actionAt(event->position().toPoint());
    const TableCell* cell =
        hit.index.isValid() ? rows_->cell(hit.index.row(), hit.index.column()) : nullptr;
    if (!cell || hit.action < 0) {
        return;
    }
    // Copy: the tap may rebuild the rows.
    const TableIconAction action = cell->actions.at(hit.action);
    if (!action.isLoading && action.onTap) {
        action.onTap();
    }
}

bool PaintedTableView::viewportEvent(QEvent* event) {
    // No move event follows once the pointer has left the viewport, so the hover is cleared here.
    if (event->type() == QEvent::Leave) {
        setHovered({});
    } else if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = actionAt(help->pos());
        const TableCell* cell =
            hit.index.isValid() ? rows_->cell(hit.index.row(), hit.index.column()) : nullptr;
        const QString tip =
            cell && hit.action >= 0 ? cell->actions.at(hit.action).tooltip : QString();
        const QModelIndex under = indexAt(help->pos());
        const TableCell* plain =
            under.isValid() ? rows_->cell(under.row(), under.column()) : nullptr;
        // A button's own tip goes before the cell's; a button without one falls back to the cell's
        // tip. The rectangle passed along makes Qt hide the tip once the pointer leaves it.
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport(),
                               actionRect(hit.index, hit.action));
        } else if (plain && !plain->tooltip.isEmpty()) {
            QToolTip::showText(help->globalPos(), plain->tooltip, viewport(), visualRect(under));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // Stops here in either case, so the base class does not look for a tooltip of its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}
