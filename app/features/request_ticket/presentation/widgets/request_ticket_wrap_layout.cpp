/*
 * Breaks a row of items into lines and gives each item its place. One routine, place(), serves
 * both measuring and positioning: heightForWidth() runs it without touching the items,
 * setGeometry() runs it to move them, so for the same width both find the same line breaks. The
 * layout owns the items handed to addItem() until takeAt() gives them back. Items that report
 * themselves empty, such as hidden widgets, take up neither space nor a gap.
 */
#include "features/request_ticket/presentation/widgets/request_ticket_wrap_layout.h"

#include <QWidget>

RequestTicketWrapLayout::RequestTicketWrapLayout(int horizontalGap, int verticalGap,
                                                 QWidget* parent)
    : QLayout(parent), horizontalGap_(horizontalGap), verticalGap_(verticalGap) {
    setContentsMargins(0, 0, 0, 0);
}

RequestTicketWrapLayout::~RequestTicketWrapLayout() {
    // takeAt() returns null once the list is empty, which ends the loop; the items left at that
    // point belong to the layout and go with it.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void RequestTicketWrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* RequestTicketWrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* RequestTicketWrapLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int RequestTicketWrapLayout::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        cachedHeight_ = place(QRect(0, 0, width, 0), false);
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

void RequestTicketWrapLayout::invalidate() {
    // No real width is -1, so the next heightForWidth() measures again instead of answering with a
    // height from before the change.
    cachedWidth_ = -1;
    QLayout::invalidate();
}

QSize RequestTicketWrapLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? horizontalGap_ : 0);
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize RequestTicketWrapLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            // The width stays 0 so that a parent may narrow the layout and make it wrap; only the
            // tallest item's minimum height is demanded.
            size = size.expandedTo(QSize(0, item->minimumSize().height()));
        }
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void RequestTicketWrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int RequestTicketWrapLayout::place(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    bool any = false;
    // The items of the line being filled, moved right once it is complete.
    QList<std::pair<QLayoutItem*, QRect>> line;
    const auto endLine = [&] {
        // QRect::right() is x + width - 1, hence the extra 1. In an area of 100 from x 0, a last
        // item ending at right() 69 gives a shift of 100 - 69 - 1 = 30.
        const int shift = alignRight_ && !line.isEmpty()
                              ? area.x() + area.width() - line.last().second.right() - 1
                              : 0;
        for (auto& [item, box] : line) {
            item->setGeometry(box.translated(qMax(shift, 0), 0));
        }
        line.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        const int itemWidth = qMin(hint.width(), qMax(area.width(), 0));
        // The first test keeps an item at the line's start from wrapping again. With width 100 and
        // gap 10, items of 60 and 40 split: the second would start at 70 and end at 110.
        if (x > area.x() && x + itemWidth > area.x() + area.width()) {
            if (apply) {
                endLine();
            }
            x = area.x();
            y += lineHeight + verticalGap_;
            lineHeight = 0;
        }
        const int itemHeight =
            item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : hint.height();
        if (apply) {
            line.append({item, QRect(x, y, itemWidth, itemHeight)});
        }
        x += itemWidth + horizontalGap_;
        lineHeight = qMax(lineHeight, itemHeight);
        any = true;
    }
    if (apply) {
        endLine();
    }
    const QMargins m = contentsMargins();
    // y is already inside the top margin, so it is taken off before both margins are added; with
    // no visible item only the margins count.
    return (any ? y + lineHeight - area.y() : 0) + m.top() + m.bottom();
}
