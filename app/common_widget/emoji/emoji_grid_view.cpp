/*
 * Draws a scrollable grid of emoji on one viewport and turns pointer and keyboard input into picks
 * and skin-tone requests. Cells are not stored: cellRect and indexAt compute them in opposite
 * directions from viewport width, column count and scroll value, so painting, hit testing and
 * scrolling must share that arithmetic. A left press records its cell and, where the emoji has
 * tones, starts a hold timer; release, movement and the timer then compete over pressed_, and
 * whichever clears it first decides the outcome. Keyboard selection lives apart in current_. New
 * contents reset both, because the indexes refer to the replaced list.
 */
#include "common_widget/emoji/emoji_grid_view.h"

#include "common_widget/dropdowns/popup_accessible.h"
#include "common_widget/emoji/emoji_catalog.h"
#include "framework/async/real_time_source.h"
#include "framework/async/time_source.h"
#include "shared/theme/theme_controller.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace {

// The emoji fills this share of its cell when the largest size does not cap it.
constexpr qreal kEmojiCellShare = 0.7;
// Length in pixels of the two straight sides of the corner triangle that marks an emoji with
// tones.
constexpr int kToneMarkSize = 6;
const QColor kToneMarkColor(0x9E, 0x9E, 0x9E);

} // namespace

EmojiGridView::EmojiGridView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Before anything here asks for this grid's description.
    popup_accessible::install();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    // Without tracking, move events come only while a button is down, and the hover highlight
    // would not follow a free pointer.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Emoji"));
    // Not on a click: picking with the pointer leaves the focus where the emoji go.
    setFocusPolicy(Qt::TabFocus);
}

// A pending hold is cancelled before the switch, because its id belongs to the clock that issued
// it and time() would afterwards ask the new one.
void EmojiGridView::setTimeSource(TimeSource* timeSource) {
    cancelLongPress();
    timeSource_ = timeSource;
}

TimeSource& EmojiGridView::time() const {
    return timeSource_ ? *timeSource_ : RealTimeSource::instance();
}

// Zero in longPress_ means no hold is pending, so calling this repeatedly is harmless.
void EmojiGridView::cancelLongPress() {
    if (longPress_ != 0) {
        time().cancel(longPress_);
        longPress_ = 0;
    }
}

// `tones` runs parallel to `emoji` by index; a shorter list is accepted, since tonesAt returns
// nothing past its end. The pending hold, press and hover are dropped because their indexes point
// into the old list.
void EmojiGridView::setEmoji(const QStringList& emoji, const QList<QStringList>& tones) {
    emoji_ = emoji;
    tones_ = tones;
    cancelLongPress();
    pressed_ = hovered_ = -1;
    // A new tab or search starts the keyboard at its first emoji.
    current_ = hasFocus() && !emoji_.isEmpty() ? 0 : -1;
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

void EmojiGridView::setColumns(int columns) {
    // At least one column, because the cell size, row count and hit test all divide by this value.
    columns_ = qMax(1, columns);
    updateScrollRange();
    viewport()->update();
}

void EmojiGridView::setMaxEmojiSize(int size) {
    // The scroll range needs no update here: cells depend on width and column count, not on the
    // size of the emoji drawn in them.
    maxEmojiSize_ = qMax(1, size);
    viewport()->update();
}

void EmojiGridView::setEmptyText(const QString& text) {
    emptyText_ = text;
    viewport()->update();
}

void EmojiGridView::setEmptyTextColor(const QColor& color) {
    emptyTextColor_ = color;
    viewport()->update();
}

void EmojiGridView::setBackground(const QColor& color) {
    background_ = color;
    viewport()->update();
}

QString EmojiGridView::emojiAt(int index) const {
    return index >= 0 && index < emoji_.size() ? emoji_[index] : QString();
}

QStringList EmojiGridView::tonesAt(int index) const {
    return index >= 0 && index < tones_.size() ? tones_[index] : QStringList();
}

// The division rounds down: a viewport 300 wide with 8 columns gives cells of 37 and leaves 4
// pixels over. The minimum of 1 keeps the divisions by cell size valid while the viewport has no
// width yet.
int EmojiGridView::cellSize() const {
    return qMax(1, viewport()->width() / columns_);
}

// With the cap at 28, a cell of 37 gives 25.9, rounded to 26, while a cell of 50 gives 35 and is
// cut to 28.
int EmojiGridView::emojiPixelSize() const {
    return qMin(maxEmojiSize_, qRound(cellSize() * kEmojiCellShare));
}

// The index is not checked against the list, so callers pass one they have already validated. The
// rectangle may lie above or below the viewport when its row is scrolled out of sight.
QRect EmojiGridView::cellRect(int index) const {
    const int cell = cellSize();
    // Spread the remainder so the grid spans the whole width.
    const int left = (viewport()->width() - cell * columns_) / 2;
    return QRect(left + (index % columns_) * cell,
                 (index / columns_) * cell - verticalScrollBar()->value(), cell, cell);
}

// Returns -1 for the side margins and for the unused cells after the last emoji. With width 300, 8
// columns and no scroll, the cell is 37 and the margin 2, so the point (80, 50) gives column 78 /
// 37 = 2, row 50 / 37 = 1 and index 10.
int EmojiGridView::indexAt(const QPoint& viewportPos) const {
    const int cell = cellSize();
    const int left = (viewport()->width() - cell * columns_) / 2;
    const int x = viewportPos.x() - left;
    const int y = viewportPos.y() + verticalScrollBar()->value();
    // Negative offsets are rejected before dividing, because integer division rounds toward zero
    // and would place a point in the left margin in column 0.
    if (x < 0 || y < 0 || x >= cell * columns_) {
        return -1;
    }
    const int index = (y / cell) * columns_ + x / cell;
    return index < emoji_.size() ? index : -1;
}

void EmojiGridView::updateScrollRange() {
    // Rounds up so that a partly filled last row counts: 17 emoji in 8 columns give (17 + 7) / 8 =
    // 3 rows.
    const int rows = (emoji_.size() + columns_ - 1) / columns_;
    const int content = rows * cellSize();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, content - viewport()->height()));
}

void EmojiGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The cell size follows the width, so a resize changes the content height as well as the page
    // height.
    updateScrollRange();
}

void EmojiGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    if (background_.isValid()) {
        painter.fillRect(area, background_);
    }
    if (emoji_.isEmpty()) {
        if (!emptyText_.isEmpty()) {
            QFont font = this->font();
            font.setPixelSize(20);
            painter.setFont(font);
            painter.setPen(emptyTextColor_.isValid() ? emptyTextColor_
                                                     : palette().color(QPalette::PlaceholderText));
            painter.drawText(viewport()->rect(), Qt::AlignCenter, emptyText_);
        }
        return;
    }
    const int cell = cellSize();
    const int scroll = verticalScrollBar()->value();
    // The exposed area is in viewport coordinates, so the scroll value is added to find rows. With
    // cells of 37 and a scroll of 50, an area from 0 to 99 covers rows 1 to 4.
    const int firstRow = qMax(0, (area.top() + scroll) / cell);
    const int lastRow = (area.bottom() + scroll) / cell;
    painter.setFont(EmojiCatalog::emojiFont(emojiPixelSize()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const int index = row * columns_ + column;
            if (index >= emoji_.size()) {
                // Indexes only grow from here on, so the first one past the end finishes the whole
                // paint, not just this row.
                return;
            }
            const QRect rect = cellRect(index);
            if (index == hovered_) {
                QColor hover = palette().color(QPalette::Text);
                hover.setAlphaF(0.08);
                painter.setPen(Qt::NoPen);
                painter.setBrush(hover);
                painter.drawRoundedRect(rect.adjusted(2, 2, -2, -2), 6, 6);
            }
            // current_ survives a loss of focus, so the ring needs both conditions: it disappears
            // when focus leaves and returns at the same emoji.
            if (index == current_ && hasFocus()) {
                const auto& scheme = ThemeController::themeOf(this).colorScheme;
                painter.setPen(QPen(scheme.primary, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), 6, 6);
            }
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(rect, Qt::AlignCenter, emoji_[index]);
            if (!tonesAt(index).isEmpty()) {
                QPainterPath mark;
                const QPointF corner = rect.bottomRight() - QPointF(3, 3);
                mark.moveTo(corner);
                mark.lineTo(corner - QPointF(kToneMarkSize, 0));
                mark.lineTo(corner - QPointF(0, kToneMarkSize));
                mark.closeSubpath();
                painter.fillPath(mark, kToneMarkColor);
            }
        }
    }
}

void EmojiGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = indexAt(event->position().toPoint());
        cancelLongPress();
        // A press outside the emoji leaves pressed_ at -1, for which tonesAt is empty, so no hold
        // starts.
        if (!tonesAt(pressed_).isEmpty()) {
            const int index = pressed_;
            longPress_ = time().singleShot(kLongPressMs, this, [this, index] {
                // The timer has fired, so its id is forgotten first; a later cancelLongPress must
                // not cancel a spent one.
                longPress_ = 0;
                if (pressed_ != index) {
                    return;
                }
                // Held: the tones open and the release picks nothing.
                pressed_ = -1;
                emit skinTonesRequested(index, cellRect(index));
            });
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void EmojiGridView::mouseReleaseEvent(QMouseEvent* event) {
    // The press is copied and cleared before anything is emitted, so it is already over when the
    // receivers run. It counts as a pick only if the release lands in the cell where it began;
    // after a completed hold the copy is -1.
    const int pressed = pressed_;
    pressed_ = -1;
    cancelLongPress();
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        indexAt(event->position().toPoint()) == pressed) {
        emit emojiPicked(emoji_[pressed]);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void EmojiGridView::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = indexAt(event->position().toPoint());
    if (pressed_ >= 0 && hovered != pressed_) {
        pressed_ = -1; // moved off: neither a tap nor a hold
        cancelLongPress();
    }
    // Repaints only when the pointer enters another cell, not for each move inside one.
    if (hovered != hovered_) {
        hovered_ = hovered;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void EmojiGridView::leaveEvent(QEvent* event) {
    hovered_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void EmojiGridView::contextMenuEvent(QContextMenuEvent* event) {
    // Routed here from the viewport, so the position is the viewport's.
    const int index = indexAt(event->pos());
    if (index >= 0 && !tonesAt(index).isEmpty()) {
        QRect cell = cellRect(index);
        // cellRect answers in viewport coordinates, so the viewport's position is added to reach
        // the grid's.
        cell.translate(viewport()->pos());
        emit skinTonesRequested(index, cell);
        event->accept();
        return;
    }
    QAbstractScrollArea::contextMenuEvent(event);
}

// Out-of-range values are clamped, so with emoji present -1 selects the first one and does not
// clear the selection; with 17 emoji, 20 becomes 16. Setting the present index again does nothing,
// not even scroll.
void EmojiGridView::setCurrentIndex(int index) {
    index = emoji_.isEmpty() ? -1 : std::clamp(index, 0, int(emoji_.size()) - 1);
    if (index == current_) {
        return;
    }
    current_ = index;
    if (index >= 0) {
        const QRect cell = cellRect(index);
        QScrollBar* bar = verticalScrollBar();
        // Scrolls just far enough to show the whole cell. QRect::bottom() is the last row inside
        // the cell, hence the extra 1: in a viewport 200 high, a cell of 37 at top 180 has bottom
        // 216, so the view moves by 17 and the cell ends at 199.
        if (cell.top() < 0) {
            bar->setValue(bar->value() + cell.top());
        } else if (cell.bottom() >= viewport()->height()) {
            bar->setValue(bar->value() + cell.bottom() - viewport()->height() + 1);
        }
        popup_accessible::notifyFocus(this, index);
    }
    viewport()->update();
}

// Leaves the keyboard selection as it is; an index outside the list is ignored.
void EmojiGridView::pick(int index) {
    if (index >= 0 && index < emoji_.size()) {
        emit emojiPicked(emoji_[index]);
    }
}

void EmojiGridView::keyPressEvent(QKeyEvent* event) {
    const int count = int(emoji_.size());
    if (count == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // With nothing selected, the arrows go to the first emoji, while the page keys count from
    // index 0. Left and Right rely on setCurrentIndex to stop at either end.
    const int at = std::max(current_, 0);
    const int rowsInView = std::max(1, viewport()->height() / cellSize());
    switch (event->key()) {
    case Qt::Key_Right:
        setCurrentIndex(current_ < 0 ? 0 : at + 1);
        return;
    case Qt::Key_Left:
        setCurrentIndex(current_ < 0 ? 0 : at - 1);
        return;
    case Qt::Key_Down:
        // Stops at the last emoji when the row below is too short: with 17 emoji in 8 columns,
        // Down from 12 aims at 20 and lands on 16.
        setCurrentIndex(current_ < 0 ? 0 : std::min(at + columns_, count - 1));
        return;
    case Qt::Key_Up:
        setCurrentIndex(current_ < 0 ? 0 : (at - columns_ >= 0 ? at - columns_ : at));
        return;
    case Qt::Key_PageDown:
        setCurrentIndex(std::min(at + columns_ * rowsInView, count - 1));
        return;
    case Qt::Key_PageUp:
        // Paging past the top goes to the first emoji and does not keep the column: from 10, with
        // 8 columns and 3 rows in view, 10 - 24 becomes 0.
        setCurrentIndex(std::max(at - columns_ * rowsInView, 0));
        return;
    case Qt::Key_Home:
        setCurrentIndex(0);
        return;
    case Qt::Key_End:
        setCurrentIndex(count - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current_ >= 0) {
            pick(current_);
            return;
        }
        break;
    case Qt::Key_Menu:
        // The keyboard's right click: the tones of an emoji that has them.
        if (current_ >= 0 && !tonesAt(current_).isEmpty()) {
            QRect cell = cellRect(current_);
            cell.translate(viewport()->pos());
            emit skinTonesRequested(current_, cell);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void EmojiGridView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (current_ < 0 && !emoji_.isEmpty()) {
        // The first visible emoji, so the ring shows where the arrows start.
        setCurrentIndex(std::max(0, indexAt(QPoint(cellSize() / 2, cellSize() / 2))));
    } else if (current_ >= 0) {
        // setCurrentIndex would return early for an unchanged index, so the returning focus is
        // announced here directly.
        popup_accessible::notifyFocus(this, current_);
    }
    viewport()->update();
}

void EmojiGridView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
