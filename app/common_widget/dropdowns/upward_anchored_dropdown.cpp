/*
 * Holds a trigger widget in its own layout and, on open(), wraps a newly built menu in a box that
 * AnchoredMenuHost shows in its layer. The trigger is measured once per opening into triggerRect_,
 * and place() works from that stored rectangle, both right after showing and again when the layer
 * is resized. The toggle, the callback handed to the builder and the host's dismissal all end in
 * close(), which reports the change through openChanged.
 */
#include "common_widget/dropdowns/upward_anchored_dropdown.h"

#include "common_widget/dropdowns/anchored_menu_host.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kUpwardAnchoredDropdownGap = 4;

} // namespace

UpwardAnchoredDropdown::UpwardAnchoredDropdown(QWidget* parent)
    : QWidget(parent), host_(new AnchoredMenuHost(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    host_->onDismiss = [this] { close(); };
    host_->onLayerResized = [this] { place(); };
}

UpwardAnchoredDropdown::~UpwardAnchoredDropdown() {
    // Cleared before hiding, so that nothing hide() sets off can reach close() and emit
    // openChanged from the destructor.
    host_->onDismiss = nullptr;
    host_->hide();
}

void UpwardAnchoredDropdown::setTrigger(QWidget* trigger) {
    if (trigger_) {
        // Deletion is deferred so that the old trigger may be replaced from one of its own signal
        // handlers; it stays a child until then, hence the hide.
        trigger_->hide();
        layout()->removeWidget(trigger_);
        trigger_->deleteLater();
    }
    trigger_ = trigger;
    if (trigger) {
        layout()->addWidget(trigger);
        setFocusProxy(trigger);
    }
}

void UpwardAnchoredDropdown::setMenuBuilder(MenuBuilder builder) {
    menuBuilder_ = std::move(builder);
}

bool UpwardAnchoredDropdown::isOpen() const {
    return host_->isShown();
}

QWidget* UpwardAnchoredDropdown::menuBox() const {
    return host_->menu();
}

void UpwardAnchoredDropdown::toggle() {
    if (isOpen()) {
        close();
    } else {
        open();
    }
}

QPointF UpwardAnchoredDropdown::menuPosition(const QRectF& trigger, const QSizeF& overlay,
                                             const QSizeF& menu) {
    const qreal w = menu.width();
    const qreal h = menu.height();
    // A menu larger than the overlay gets a maximum of 0 and sits at the top or left edge;
    // std::clamp must not be given an upper bound below its lower one. For a trigger with right
    // 300 and top 200, a 180 × 120 menu in an 800 × 600 overlay lands at (120, 76).
    const qreal maxX = std::clamp<qreal>(overlay.width() - w, 0, overlay.width());
    const qreal maxY = std::clamp<qreal>(overlay.height() - h, 0, overlay.height());
    return {std::clamp<qreal>(trigger.right() - w, 0, maxX),
            std::clamp<qreal>(trigger.top() - h - kUpwardAnchoredDropdownGap, 0, maxY)};
}

void UpwardAnchoredDropdown::open() {
    if (isOpen() || !menuBuilder_ || !isVisible()) {
        return;
    }
    QWidget* menu = menuBuilder_([this] { close(); });
    if (!menu) {
        return;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("upwardMenuBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(menu);
    host_->show(box);
    // place() returns early until this is set, so it has to come first.
    triggerRect_ = QRectF(host_->triggerRectInLayer());
    place();
    emit openChanged(true);
}

void UpwardAnchoredDropdown::close() {
    if (!isOpen()) {
        return;
    }
    host_->hide();
    emit openChanged(false);
}

void UpwardAnchoredDropdown::place() {
    QWidget* box = host_->menu();
    QWidget* layer = host_->layer();
    if (!box || !layer || !triggerRect_) {
        return;
    }
    // Loose constraints: up to the whole layer.
    box->setMaximumSize(layer->size());
    box->adjustSize();
    const QPointF pos = menuPosition(*triggerRect_, QSizeF(layer->size()), QSizeF(box->size()));
    box->move(int(std::lround(pos.x())), int(std::lround(pos.y())));
    box->raise();
}
