/*
 * Turns each toast request into a card that is found again by its handle. show() builds the card,
 * ties its clicks to the handle and passes it to place(), which lays it in the navigator's overlay
 * or floats it as a window. dismiss() undoes either placement, and closeByUser() goes through it
 * before telling the request's callback. cards_ holds weak pointers, so a card destroyed elsewhere
 * reads as gone.
 */
#include "shared/toast/overlay_toast_service.h"

#include "core/session/app_keys.h"
#include "shared/toast/toast_card.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

constexpr int kFadeInMs = 160;

void fadeIn(ToastCard* card) {
    if (!Navigator::animationsEnabled()) {
        return;
    }
    // Opacity is 0 before the card gets the effect, so it cannot flash at full strength ahead of
    // the first animation step.
    auto* effect = new QGraphicsOpacityEffect(card);
    effect->setOpacity(0);
    card->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", card);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Text is crisper without the effect once it has done its work.
    QObject::connect(fade, &QPropertyAnimation::finished, card,
                     [card] { card->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

OverlayToastService::OverlayToastService() = default;

OverlayToastService::~OverlayToastService() {
    for (const QPointer<ToastCard>& card : std::as_const(cards_)) {
        // A floating card has no parent to delete it; a card inside another widget is left to that
        // parent.
        if (card && card->isWindow()) {
            delete card.data();
        }
    }
}

ToastHandle OverlayToastService::show(const ToastRequest& request) {
    const ToastHandle handle{nextId_++};
    auto* card = new ToastCard(request);
    cards_.insert(handle.id, card);
    connect(card, &ToastCard::tapped, this, [this, handle] {
        const QPointer<ToastCard> shown = cards_.value(handle.id);
        if (shown && shown->request().onTap) {
            shown->request().onTap(handle);
        }
    });
    connect(card, &ToastCard::closeClicked, this, [this, handle] { closeByUser(handle); });
    place(card);
    return handle;
}

void OverlayToastService::place(ToastCard* card) {
    const Qt::Alignment alignment = card->request().alignment;
    // The shadow margin is part of the card; the box itself keeps kMargin from the edges.
    const int edge = qMax(0, kMargin - ToastCard::kShadowMargin);
    if (Navigator* navigator = navigatorKey.currentState()) {
        navigator->overlay()->insert(
            card, OverlayPlacement{alignment, QMargins(edge, edge, edge, edge), false});
        fadeIn(card);
        return;
    }
    // No screen to lay it over yet: a frameless window that takes no focus.
    card->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    card->setAttribute(Qt::WA_ShowWithoutActivating);
    card->adjustSize();
    QRect area;
    if (QWidget* window = QApplication::activeWindow()) {
        area = window->geometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    area = area.marginsRemoved(QMargins(edge, edge, edge, edge));
    // With a window 1000 wide at x = 0, edge is 16 - 8 = 8 and area.right() is 991; a card 300
    // wide starts at 692, and its box, 8 further in, ends 16 from the window's edge.
    const QPoint topLeft(
        (alignment & Qt::AlignLeft) ? area.left() : area.right() - card->width() + 1, area.top());
    card->move(topLeft);
    card->show();
}

void OverlayToastService::dismiss(ToastHandle handle) {
    const QPointer<ToastCard> card = cards_.take(handle.id);
    if (!card) {
        return;
    }
    if (Overlay* overlay = qobject_cast<Overlay*>(card->parentWidget());
        overlay && overlay->contains(card)) {
        overlay->remove(card);
        return;
    }
    // Gone from view at once but deleted later, since this may run inside a click signal from the
    // card's own button.
    card->hide();
    card->deleteLater();
}

bool OverlayToastService::contains(ToastHandle handle) const {
    const QPointer<ToastCard> card = cards_.value(handle.id);
    // isHidden() rather than isVisible(): a card inside a hidden or not yet shown parent still
    // counts as shown.
    return card && !card->isHidden();
}

ToastCard* OverlayToastService::cardOf(ToastHandle handle) const {
    return cards_.value(handle.id);
}

void OverlayToastService::closeByUser(ToastHandle handle) {
    const QPointer<ToastCard> card = cards_.value(handle.id);
    if (!card) {
        return;
    }
    // Copied out first, because the request holding the callback goes away with the card.
    const auto onClosed = card->request().onClosedByUser;
    dismiss(handle);
    if (onClosed) {
        onClosed(handle);
    }
}
