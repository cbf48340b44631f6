/*
 * Keeps a stack of entry widgets above the routes and lets the mouse through wherever no entry
 * lies. The entry list, bottom first, is the shared state: placement, mask, visibility and click
 * handling are all derived from it. Insertion, removal, and later moves, resizes or hiding of an
 * entry lead to updateInputRegion(), which must run after the geometry is settled because it reads
 * the entries' rectangles. While a shown entry blocks input, the whole overlay takes the mouse,
 * and a click outside the entries becomes barrierClicked().
 */
#include "framework/navigation/overlay.h"

#include "framework/navigation/navigator.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QStyle>

Overlay::Overlay(QWidget* parent) : QWidget(parent) {
    hide();
}

Overlay::~Overlay() {
    // QWidget's destructor deletes the entries after our members are gone.
    for (const Entry& entry : std::as_const(entries_)) {
        if (entry.widget) {
            entry.widget->removeEventFilter(this);
            disconnect(entry.widget, nullptr, this, nullptr);
        }
    }
}

Overlay* Overlay::of(const QWidget* widget) {
    Navigator* navigator = Navigator::of(widget);
    return navigator ? navigator->overlay() : nullptr;
}

void Overlay::insert(QWidget* entry) {
    add(entry, std::nullopt);
}

void Overlay::insert(QWidget* entry, const OverlayPlacement& placement) {
    add(entry, placement);
}

void Overlay::add(QWidget* entry, std::optional<OverlayPlacement> placement) {
    if (!entry) {
        return;
    }
    const int index = indexOf(entry);
    // Inserting an entry that is already here connects nothing twice: it takes the new placement
    // and moves to the end of the list, matching raise(). Without a placement it loses its old
    // one, and place() then leaves its geometry alone.
    if (index < 0) {
        entry->setParent(this);
        entry->installEventFilter(this);
        connect(entry, &QObject::destroyed, this, [this] {
            // The tracked pointer is already null when destroyed is emitted, so the entry is found
            // by its null pointer and not by address.
            entries_.removeIf([](const Entry& e) { return e.widget.isNull(); });
            updateInputRegion();
        });
        entries_.append({entry, placement});
    } else {
        entries_[index].placement = placement;
        entries_.move(index, entries_.size() - 1);
    }
    entry->raise();
    // Both branches above leave the entry last in the list. Placing it before show() lets it
    // appear at its final position.
    place(entries_.last());
    entry->show();
    updateInputRegion();
}

void Overlay::remove(QWidget* entry) {
    const int index = indexOf(entry);
    if (index < 0) {
        return;
    }
    // The entry leaves the list and loses the event filter before hide(), so hiding it does not
    // come back through eventFilter(). It stays a child until its deferred deletion, when the
    // ChildRemoved branch no longer finds it.
    entries_.removeAt(index);
    entry->removeEventFilter(this);
    // Its deferred deletion may come after ours (at shutdown): it no longer reports here.
    disconnect(entry, nullptr, this, nullptr);
    entry->hide();
    entry->deleteLater();
    updateInputRegion();
}

bool Overlay::contains(const QWidget* entry) const {
    return indexOf(entry) >= 0;
}

QList<QWidget*> Overlay::entries() const {
    QList<QWidget*> widgets;
    for (const Entry& entry : entries_) {
        if (entry.widget) {
            widgets.append(entry.widget);
        }
    }
    return widgets;
}

int Overlay::indexOf(const QObject* entry) const {
    for (int i = 0; i < entries_.size(); ++i) {
        // A null argument must not match, because an entry whose widget has died also compares
        // equal to null.
        if (entry && entries_.at(i).widget == entry) {
            return i;
        }
    }
    return -1;
}

void Overlay::place(const Entry& entry) {
    if (!entry.widget || !entry.placement) {
        return;
    }
    QWidget* widget = entry.widget;
    const QRect area = rect().marginsRemoved(entry.placement->margins);
    QSize size = widget->sizeHint();
    if (!size.isValid()) {
        size = widget->size();
    }
    // The area bound comes last, so a long hint is cut to the space available. In a 400x300
    // overlay with margins of 16 the area is 368x268; a hint of 500x40 becomes 368x40 and, aligned
    // to the bottom, sits at x 16, y 244. Expanding the area to at least 0x0 keeps a tiny overlay
    // from yielding a negative size.
    size = size.expandedTo(widget->minimumSize())
               .boundedTo(widget->maximumSize())
               .boundedTo(area.size().expandedTo(QSize(0, 0)));
    widget->setGeometry(
        QStyle::alignedRect(layoutDirection(), entry.placement->alignment, size, area));
}

void Overlay::placeAll() {
    for (const Entry& entry : std::as_const(entries_)) {
        place(entry);
    }
}

// One shown entry is enough to block. Entries inserted without a placement never do.
bool Overlay::blocksInput() const {
    for (const Entry& entry : entries_) {
        if (entry.widget && !entry.widget->isHidden() && entry.placement &&
            entry.placement->blocksInput) {
            return true;
        }
    }
    return false;
}

bool Overlay::onEntry(const QPoint& pos) const {
    for (const Entry& entry : entries_) {
        if (entry.widget && !entry.widget->isHidden() && entry.widget->geometry().contains(pos)) {
            return true;
        }
    }
    return false;
}

void Overlay::updateInputRegion() {
    QRegion region;
    for (const Entry& entry : std::as_const(entries_)) {
        // isHidden() reports the entry's own state. isVisible() would be false for every entry
        // while the overlay is hidden, and the overlay could then never show itself again.
        if (entry.widget && !entry.widget->isHidden()) {
            region += entry.widget->geometry();
        }
    }
    const bool blocking = blocksInput();
    // An empty mask means "no mask", so an overlay with nothing to show hides.
    if (blocking) {
        clearMask();
    } else if (!region.isEmpty()) {
        setMask(region);
    }
    setVisible(blocking || !region.isEmpty());
}

bool Overlay::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // An entry's size hint changed (entries sit here without a layout).
        placeAll();
        updateInputRegion();
        return true;
    case QEvent::ChildRemoved: {
        // An entry reparented elsewhere is no longer ours.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        const int index = indexOf(child);
        if (index >= 0) {
            entries_.removeAt(index);
            child->removeEventFilter(this);
            updateInputRegion();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    // The ToParent events come from an entry's own show() and hide(), even while the overlay is
    // hidden. Plain Show and Hide would also arrive whenever updateInputRegion() toggles the
    // overlay itself.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (indexOf(watched) >= 0) {
            updateInputRegion();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Overlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAll();
    updateInputRegion();
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    if (!blocksInput()) {
        event->ignore();
        return;
    }
    event->accept();
    // A press that an entry ignores propagates up to the overlay, so the position decides whether
    // it counts as outside.
    pressedOutside_ = !onEntry(event->position().toPoint());
}

void Overlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!blocksInput()) {
        event->ignore();
        return;
    }
    event->accept();
    // Press and release must both fall outside the entries: pressing outside and releasing over a
    // toast emits nothing. The exchange clears the flag, so one press leads to at most one signal.
    if (std::exchange(pressedOutside_, false) && !onEntry(event->position().toPoint())) {
        emit barrierClicked();
    }
}
