/*
 * Holds one menu at a time in a layer over the page and watches events to learn when it should go.
 * show() picks the layer, puts the menu in it and installs the event filters; hide() undoes this
 * and hands the focus back. The filter mostly just asks, and the owner's callbacks do the closing
 * and placing. The guarded pointers turn null by themselves when a widget is destroyed elsewhere.
 */
#include "common_widget/dropdowns/anchored_menu_host.h"

#include "framework/navigation/overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

AnchoredMenuHost::AnchoredMenuHost(QWidget* trigger) : QObject(trigger), trigger_(trigger) {
}

AnchoredMenuHost::~AnchoredMenuHost() {
    hide();
}

void AnchoredMenuHost::show(QWidget* menu) {
    hide();
    if (!trigger_ || !menu) {
        // Ownership was passed in, so a menu that cannot be shown is deleted here.
        delete menu;
        return;
    }
    Overlay* overlay = Overlay::of(trigger_);
    inOverlay_ = overlay != nullptr;
    layer_ = overlay ? static_cast<QWidget*>(overlay) : trigger_->window();
    menu_ = menu;
    // Noted before the menu appears, since the menu may take the focus.
    focusBefore_ = QApplication::focusWidget();
    if (overlay) {
        overlay->insert(menu);
    } else {
        menu->setParent(layer_);
    }
    menu->raise();
    menu->show();
    qApp->installEventFilter(this);
    layer_->installEventFilter(this);
}

void AnchoredMenuHost::hide() {
    qApp->removeEventFilter(this);
    if (layer_) {
        layer_->removeEventFilter(this);
    }
    if (menu_) {
        QWidget* menu = menu_;
        // Cleared first, so events sent while the focus moves and the menu goes find no menu in
        // eventFilter(), and a nested hide() does not take it down twice.
        menu_ = nullptr;
        // A menu closed from inside (Escape, a choice) gives the focus back where it was, else
        // it would move on to whatever follows in the window.
        QWidget* focus = QApplication::focusWidget();
        const bool focusInMenu = focus && (focus == menu || menu->isAncestorOf(focus));
        QWidget* back = focusBefore_ ? focusBefore_.data() : trigger_.data();
        if (focusInMenu && back && back->isVisible()) {
            back->setFocus(Qt::PopupFocusReason);
        }
        auto* overlay = qobject_cast<Overlay*>(layer_.data());
        if (inOverlay_ && overlay && overlay->contains(menu)) {
            overlay->remove(menu);
        } else {
            menu->hide();
            // Deferred, because the call may come from a handler inside the menu.
            menu->deleteLater();
        }
    }
}

QRect AnchoredMenuHost::triggerRectInLayer() const {
    if (!trigger_ || !layer_) {
        return {};
    }
    const QPoint topLeft = layer_->mapFromGlobal(trigger_->mapToGlobal(QPoint(0, 0)));
    return {topLeft, trigger_->size()};
}

bool AnchoredMenuHost::eventFilter(QObject* watched, QEvent* event) {
    if (!menu_) {
        return QObject::eventFilter(watched, event);
    }
    // The trigger's page went away (another section, a closed sheet): its menu goes with it,
    // instead of staying over the page that came and taking its clicks.
    if (watched == trigger_ && event->type() == QEvent::Hide) {
        if (onDismiss) {
            onDismiss();
        } else {
            hide();
        }
        return false;
    }
    if (watched == layer_ && event->type() == QEvent::Resize) {
        if (onLayerResized) {
            onLayerResized();
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool inMenu = menu_->rect().contains(menu_->mapFromGlobal(global));
        const bool inTrigger =
            trigger_ && trigger_->rect().contains(trigger_->mapFromGlobal(global));
        // A press on the trigger is left to the trigger: closing here would make its toggle() open
        // the menu again.
        if (!inMenu && !inTrigger && onDismiss) {
            // The press still reaches what was under it.
            onDismiss();
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        const bool inside = target == menu_ || menu_->isAncestorOf(target) ||
                            (trigger_ && (target == trigger_ || trigger_->isAncestorOf(target)));
        if (inside && onDismiss) {
            onDismiss();
            // Consumed, so the same Escape does not also act on a page or dialog around the
            // trigger.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
