/*
 * Arranges items in rows that wrap and answers the size questions Qt asks about them. One routine,
 * arrange(), breaks the rows both for heightForWidth(), which only measures, and for
 * setGeometry(), which also moves the items, so the two agree for the same width. sizeHint()
 * instead describes one unwrapped row, and minimumSize() is large enough for the largest single
 * item. Items that report themselves empty, such as hidden widgets, take neither space nor a gap.
 */
#include "common_widget/rich_text/quill_toolbar_flow.h"

#include <QWidget>

QuillToolbarFlow::QuillToolbarFlow(QWidget* parent, int spacing)
    : QLayout(parent), gap_(spacing), lineGap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

QuillToolbarFlow::~QuillToolbarFlow() {
    // The layout owns its items. takeAt(0) gives null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void QuillToolbarFlow::setLineSpacing(int spacing) {
    lineGap_ = spacing;
    invalidate();
}

void QuillToolbarFlow::setRowAlignment(Qt::Alignment alignment) {
    rowAlignment_ = alignment;
    invalidate();
}

void QuillToolbarFlow::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* QuillToolbarFlow::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* QuillToolbarFlow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int QuillToolbarFlow::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize QuillToolbarFlow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? gap_ : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize QuillToolbarFlow::minimumSize() const {
    QSize size;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void QuillToolbarFlow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int QuillToolbarFlow::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const int width = item->sizeHint().width();
        // The first item of a row is never wrapped, even when it is wider than the area. With an
        // area 100 wide and a gap of 4, widths 40, 40 and 30 add up to 40, then 84, then 118, so
        // the third item starts a new row.
        if (!rows.last().isEmpty() && rowWidth + gap_ + width > area.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : gap_) + width;
        rows.last().append(item);
    }
    int y = area.top();
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty()) {
            continue;
        }
        int width = 0;
        int height = 0;
        for (QLayoutItem* item : row) {
            width += item->sizeHint().width() + (width > 0 ? gap_ : 0);
            height = std::max(height, item->sizeHint().height());
        }
        int x = area.left();
        if (rowAlignment_ & Qt::AlignHCenter) {
            x += std::max(0, (area.width() - width) / 2);
        } else if (rowAlignment_ & Qt::AlignRight) {
            x += std::max(0, area.width() - width);
        }
        for (QLayoutItem* item : row) {
            const QSize hint = item->sizeHint();
            if (apply) {
                item->setGeometry(QRect(QPoint(x, y + (height - hint.height()) / 2), hint));
            }
            x += hint.width() + gap_;
        }
        y += height + lineGap_;
    }
    const QMargins m = contentsMargins();
    // Each row added a line gap below itself, so the last one is taken off: two rows of 20 with a
    // gap of 4 end at 48 and give 44. With no visible items the difference is not positive and
    // becomes 0.
    return std::max(0, y - lineGap_ - area.top()) + m.top() + m.bottom();
}
