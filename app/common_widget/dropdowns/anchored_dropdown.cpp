/*
 * Opens a menu next to a trigger and keeps the two aligned. Opening builds the menu, wraps it in a
 * box and hands the box to the host, which puts it in a layer above the page; then it is sized and
 * placed there. The host reports outside presses, Escape and layer resizes through two callbacks,
 * which lead back to closing and placing. Whether the menu is open is read from the host, so no
 * separate flag can disagree with it.
 */
#include "common_widget/dropdowns/anchored_dropdown.h"

#include "common_widget/dropdowns/anchored_menu_host.h"
#include "common_widget/dropdowns/popup_accessible.h"

#include <QAccessible>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

AnchoredDropdown::AnchoredDropdown(QWidget* parent)
    : QWidget(parent), host_(new AnchoredMenuHost(this)) {
    popup_accessible::install();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_->onDismiss = [this] { close(); };
    host_->onLayerResized = [this] { place(); };
}

// The host is a child object and outlives this class's members, so its menu is taken down here
// while they still exist. The callback is cleared first so that nothing calls close() on a
// half-destroyed dropdown.
AnchoredDropdown::~AnchoredDropdown() {
    host_->onDismiss = nullptr;
    host_->hide();
}

void AnchoredDropdown::setTrigger(QWidget* trigger) {
    if (trigger_) {
        trigger_->hide();
        layout()->removeWidget(trigger_);
        // Deleted later because the old trigger may still be handling the event that led here.
        trigger_->deleteLater();
    }
    trigger_ = trigger;
    if (trigger) {
        layout()->addWidget(trigger);
        setFocusProxy(trigger);
    }
}

void AnchoredDropdown::setMenuBuilder(MenuBuilder builder) {
    menuBuilder_ = std::move(builder);
}

void AnchoredDropdown::setMenuWidth(AnchoredDropdownWidth width) {
    menuWidth_ = width;
}

void AnchoredDropdown::setOffset(QPointF offset) {
    offset_ = offset;
}

void AnchoredDropdown::setAutoFlip(bool autoFlip) {
    autoFlip_ = autoFlip;
}

void AnchoredDropdown::setDirection(Direction direction) {
    direction_ = direction;
}

bool AnchoredDropdown::isOpen() const {
    return host_->isShown();
}

QWidget* AnchoredDropdown::menuBox() const {
    return host_->menu();
}

void AnchoredDropdown::toggle() {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

QPointF AnchoredDropdown::abovePosition(const QRectF& trigger, const QSizeF& layer,
                                        const QSizeF& menu, qreal gap) {
    // The largest allowed corner, which is 0 when the menu is larger than the layer. A 200-high
    // menu with a gap of 4 over a trigger at 300 lands at y 96; over a trigger at 100 it is held
    // at 0.
    const qreal maxX = std::clamp<qreal>(layer.width() - menu.width(), 0, layer.width());
    const qreal maxY = std::clamp<qreal>(layer.height() - menu.height(), 0, layer.height());
    return {std::clamp<qreal>(trigger.right() - menu.width(), 0, maxX),
            std::clamp<qreal>(trigger.top() - menu.height() - gap, 0, maxY)};
}

void AnchoredDropdown::open() {
    const bool above = direction_ == Direction::above;
    // Above the trigger needs its place in the shown window.
    if (isOpen() || !menuBuilder_ || (above && !isVisible())) {
        return;
    }
    triggerWidth_ = trigger_ ? trigger_->width() : 0;
    placement_ = autoFlip_ ? AnchoredMenuPlacement::hiddenBelow() : AnchoredMenuPlacement::below();
    QWidget* menu = menuBuilder_([this] { close(); });
    if (!menu) {
        return;
    }
    auto* box = new AnchoredMenuBox;
    box->setObjectName(QStringLiteral("anchoredMenuBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu);
    if (!above) {
        const qreal width = menuWidth_.matchesTrigger() ? triggerWidth_ : menuWidth_.width();
        box->setFixedWidth(std::max(0, int(std::lround(width))));
    }
    host_->show(box);
    if (above) {
        // Read after show(), because the host knows the layer of this opening only from then on.
        openedAt_ = QRectF(host_->triggerRectInLayer());
        place();
        tellExpandedChanged();
        emit openChanged(true);
        return;
    }
    box->adjustSize();
    // Measured before the first paint, so the menu never shows in the wrong place.
    if (autoFlip_) {
        placement_ = AnchoredMenuPlacement::measure(box, this, offset_.y());
    }
    place();
    tellExpandedChanged();
    emit openChanged(true);
}

void AnchoredDropdown::close() {
    if (!isOpen()) {
        return;
    }
    host_->hide();
    tellExpandedChanged();
    // Sent after hiding, so listeners already see isOpen() as false.
    emit openChanged(false);
}

void AnchoredDropdown::tellExpandedChanged() {
    if (!trigger_) {
        return;
    }
    // The flag names the state that changed, not its new value.
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(trigger_, changed);
    QAccessible::updateAccessibility(&event);
}

void AnchoredDropdown::place() {
    QWidget* box = host_->menu();
    QWidget* layer = host_->layer();
    if (!box || !layer) {
        return;
    }
    if (direction_ == Direction::above) {
        // Loose constraints: up to the whole layer.
        box->setMaximumSize(layer->size());
        box->adjustSize();
        const QPointF at =
            abovePosition(openedAt_, QSizeF(layer->size()), QSizeF(box->size()), offset_.y());
        box->move(int(std::lround(at.x())), int(std::lround(at.y())));
        box->raise();
        return;
    }
    const QRect anchor = host_->triggerRectInLayer().isNull()
                             ? QRect(layer->mapFromGlobal(mapToGlobal(QPoint(0, 0))), size())
                             : host_->triggerRectInLayer();
    box->adjustSize();
    const QSize size = box->size();
    qreal x = anchor.left() + offset_.x();
    qreal y = 0;
    if (placement_.opensUpward()) {
        // The measured height cancels out, so the bottom edge keeps its gap after the menu's
        // content changes size: trigger top 500, gap 4, measured 200 and now 120 give 296 + 80 =
        // 376, and the menu ends at 496.
        y = anchor.top() - (*placement_.upwardHeight + offset_.y()) +
            (*placement_.upwardHeight - size.height());
    } else {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1.
        y = anchor.bottom() + 1 + offset_.y();
    }
    // Kept inside the window horizontally.
    x = std::clamp<qreal>(x, 0, std::max(0, layer->width() - size.width()));
    box->move(int(std::lround(x)), int(std::lround(y)));
    box->raise();
}
