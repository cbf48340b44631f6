/*
 * Shows a card for a target widget while the pointer is over either of them, or pinned by a tap or
 * a key until it is dismissed. showCard measures the target in window coordinates, puts the card
 * into the host (the enclosing Overlay, else the window) and lays it out there. Leaving starts a
 * delayed hide, which onTarget_ or onCard_ can still veto. Pinning raises a barrier: an
 * application-wide event filter that closes the card on a press outside it. eventFilter therefore
 * serves the card, the host, the target's widgets and the whole application.
 */
#include "common_widget/overlays/hover_popover.h"

#include "common_widget/dropdowns/popup_accessible.h"
#include "common_widget/overlays/popover_card.h"
#include "common_widget/overlays/popover_layout_delegate.h"
#include "shared/theme/theme_controller.h"

#include "framework/async/real_time_source.h"
#include "framework/navigation/overlay.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The share of the window's width a card may take when options_.maxWidth is not set.
constexpr qreal kDefaultWidthFactor = 0.7;

// Whether the keyboard can reach anything under `widget`.
bool holdsFocusable(const QWidget* widget) {
    if (!widget) {
        return false;
    }
    // A bit test, so StrongFocus and WheelFocus count too, while a widget that takes focus by
    // click alone does not.
    if (widget->focusPolicy() & Qt::TabFocus) {
        return true;
    }
    const QList<QWidget*> inner = widget->findChildren<QWidget*>();
    return std::any_of(inner.begin(), inner.end(),
                       [](const QWidget* w) { return bool(w->focusPolicy() & Qt::TabFocus); });
}

// The first control of the shown `card` in Tab order.
QWidget* firstFocusableIn(QWidget* card) {
    if (!card || !card->isVisible()) {
        return nullptr;
    }
    // The focus chain is a ring through the whole window, so widgets outside the card are skipped
    // and the walk ends on coming back to the card.
    for (QWidget* w = card->nextInFocusChain(); w && w != card; w = w->nextInFocusChain()) {
        if (card->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            return w;
        }
    }
    return nullptr;
}

// Qt reports the second press of a quick pair as a double click, so the barrier has to count that
// as a press too.
bool isTapPress(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress ||
           event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

HoverPopover::HoverPopover(QWidget* child, QWidget* content, const HoverPopoverOptions& options,
                           QWidget* parent)
    : QWidget(parent), child_(child), content_(content), options_(options) {
    popup_accessible::install();
    actionable_ = options_.tapToToggle || holdsFocusable(content_);
    // A child that Tab can already reach gets no second stop around it.
    if (options_.tabStop && !holdsFocusable(child_)) {
        setFocusPolicy(Qt::TabFocus);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) {
        layout->addWidget(child_);
        if (options_.tapToToggle) {
            watchTaps(child_);
        }
    }
    if (content_) {
        // Parented at once, so content that is never shown is still deleted with this widget, and
        // hidden explicitly, or it would appear together with its parent.
        content_->setParent(this);
        content_->hide();
    }
}

HoverPopover::HoverPopover(QWidget* child, ContentFactory content,
                           const HoverPopoverOptions& options, QWidget* parent)
    : HoverPopover(child, static_cast<QWidget*>(nullptr), options, parent) {
    // The delegated constructor has run with null content, so nothing is built until content() is
    // first called.
    contentFactory_ = std::move(content);
}

QWidget* HoverPopover::content() const {
    // The factory is taken out of the member before it runs, so it runs at most once. It has to
    // return a widget, which then belongs to this one.
    if (!content_ && contentFactory_) {
        const ContentFactory build = std::exchange(contentFactory_, ContentFactory());
        content_ = build();
        content_->setParent(const_cast<HoverPopover*>(this));
        content_->hide();
    }
    return content_;
}

HoverPopover::~HoverPopover() {
    cancelHide();
    // Cleared before the barrier is dropped: updateAppFilter keeps the application filter while
    // either flag is set.
    swallowRelease_ = false;
    setBarrier(false);
    // The card lives in the overlay, outside this widget's children.
    delete card_.data();
}

void HoverPopover::setTimeSource(TimeSource* timeSource) {
    // The pending timer's id belongs to the old source, so it is cancelled before the source
    // changes.
    cancelHide();
    timeSource_ = timeSource;
}

TimeSource& HoverPopover::time() const {
    return timeSource_ ? *timeSource_ : RealTimeSource::instance();
}

bool HoverPopover::isShown() const {
    // Asks whether the card itself was hidden; a hidden ancestor does not make it count as not
    // shown.
    return card_ && !card_->isHidden();
}

QRect HoverPopover::cardRect() const {
    if (!isShown()) {
        return {};
    }
    QWidget* parent = card_->parentWidget();
    // The card's geometry is relative to its host, the result to the window: with the host at (0,
    // 40), a card at (10, 20) is reported at (10, 60).
    const QPoint offset = parent ? parent->mapTo(window(), QPoint(0, 0)) : QPoint();
    return card_->cardGeometry().translated(offset);
}

QWidget* HoverPopover::card() const {
    return card_;
}

QWidget* HoverPopover::host() const {
    if (Overlay* overlay = Overlay::of(this)) {
        return overlay;
    }
    return window();
}

void HoverPopover::cancelHide() {
    if (hideTimer_ != 0) {
        time().cancel(hideTimer_);
        hideTimer_ = 0;
    }
}

void HoverPopover::measureTarget() {
    // A target that is not laid out keeps the previous rectangle and side.
    if (!isVisible() || width() <= 0 || height() <= 0) {
        return;
    }
    QWidget* top = window();
    targetRect_ = QRect(mapTo(top, QPoint(0, 0)), size());
    if (options_.directionResolver) {
        direction_ = options_.directionResolver(targetRect_.topLeft(), top->size());
    }
}

void HoverPopover::ensureCard() {
    QWidget* target = host();
    if (card_ && card_->parentWidget() == target) {
        // The card is reused as long as the host stays the same; it moves only when this widget
        // has come under another overlay or window.
        return;
    }
    if (!card_) {
        card_ = new PopoverCard(this, content(), options_.padding, options_.maxHeight.has_value(),
                                nullptr);
    }
    card_->hide();
    card_->installEventFilter(this);
    if (auto* overlay = qobject_cast<Overlay*>(target)) {
        card_->setParent(overlay);
        overlay->insert(card_);
        // Hidden whatever the insertion did, because setCardVisible emits shownChanged only when
        // it finds the card not yet visible.
        card_->hide();
    } else {
        card_->setParent(target);
    }
    // Lets eventFilter lay the card out again when the host is resized. Installing the same filter
    // twice does not make it run twice.
    target->installEventFilter(this);
}

void HoverPopover::relayout() {
    if (!card_) {
        return;
    }
    QWidget* parent = card_->parentWidget();
    QWidget* top = window();
    // Before the overlay has a size of its own it covers the window.
    const bool sized = parent && parent->width() > 0 && parent->height() > 0;
    const QSize overlaySize = sized ? parent->size() : top->size();
    const QPoint origin = sized ? parent->mapTo(top, QPoint(0, 0)) : QPoint();

    PopoverLayoutDelegate delegate;
    // From window to host coordinates: a target at (100, 200) in a host that starts at (0, 40)
    // becomes (100, 160).
    delegate.target = targetRect_.translated(-origin);
    delegate.direction = direction_;
    delegate.overlaySize = overlaySize;

    // The tighter of two limits wins, this width or the delegate's. Unset, a window 999 wide gives
    // 699.3, floored to 699; a negative option counts as 0.
    const qreal maxWidth = options_.maxWidth.value_or(kDefaultWidthFactor * top->width());
    QSize limit = delegate.maxChildSize();
    limit.setWidth(std::min(limit.width(), static_cast<int>(std::floor(std::max(0.0, maxWidth)))));
    std::optional<int> maxHeight;
    if (options_.maxHeight) {
        maxHeight = static_cast<int>(std::floor(std::max(0.0, *options_.maxHeight)));
    }
    const QSize size = card_->cardSizeFor(limit, maxHeight);
    card_->setCardGeometry(QRect(delegate.positionForChild(size), size));
    card_->raise();
}

void HoverPopover::setCardVisible(bool visible) {
    // Repeated calls end here, so moving from the target to the card, which calls showCard again,
    // emits no second shownChanged.
    if (!card_ || card_->isVisible() == visible) {
        return;
    }
    card_->setVisible(visible);
    emit shownChanged(visible);
}

// The order matters: relayout needs the measured target and side as well as the card's host, and
// the card becomes visible last, already in place. On a card that is shown this just refreshes its
// position.
void HoverPopover::showCard() {
    cancelHide();
    measureTarget();
    ensureCard();
    relayout();
    setCardVisible(true);
}

// The delay gives the pointer time to cross from the target to the card, so the flags are read
// when the timer fires, not when it starts. A pinned card is closed this way too.
void HoverPopover::scheduleHide() {
    cancelHide();
    hideTimer_ = time().singleShot(kHideDelayMs, this, [this] {
        // The timer is spent, so its id is forgotten before anything can try to cancel it.
        hideTimer_ = 0;
        if (onTarget_ || onCard_) {
            return;
        }
        if (isShown()) {
            pinned_ = false;
            setBarrier(false);
            setCardVisible(false);
        }
    });
}

// Closes without delay and forgets the hover as well, so a timer or flag left from before cannot
// affect the next showing. It may be called when no card exists.
void HoverPopover::hardHide() {
    cancelHide();
    pinned_ = false;
    onTarget_ = false;
    onCard_ = false;
    setBarrier(false);
    setCardVisible(false);
}

void HoverPopover::toggleTap() {
    // A card opened by hover alone is pinned and stays open; just one that is already pinned is
    // closed.
    if (!isShown() || !pinned_) {
        pinned_ = true;
        setBarrier(true);
        showCard();
    } else {
        hardHide();
    }
}

void HoverPopover::cardEntered() {
    onCard_ = true;
    // Also cancels the hide that leaving the target has scheduled.
    showCard();
}

void HoverPopover::cardLeft() {
    onCard_ = false;
    scheduleHide();
}

void HoverPopover::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (options_.showOnHover) {
        onTarget_ = true;
        showCard();
    }
}

void HoverPopover::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (options_.showOnHover) {
        onTarget_ = false;
        scheduleHide();
    }
}

void HoverPopover::watchTaps(QWidget* widget) {
    // An event filter sees only events sent to the object it is installed on, so each descendant
    // needs it; eventFilter adds those that arrive later.
    widget->installEventFilter(this);
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
        inner->installEventFilter(this);
    }
}

void HoverPopover::setBarrier(bool on) {
    barrier_ = on;
    updateAppFilter();
}

void HoverPopover::updateAppFilter() {
    // Installed while pinned, and until the release of the press that unpinned.
    const bool wanted = barrier_ || swallowRelease_;
    if (wanted == appFilter_) {
        return;
    }
    appFilter_ = wanted;
    if (wanted) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void HoverPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A target that leaves the screen takes its card along.
    hardHide();
}

void HoverPopover::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space ||
        key == Qt::Key_Down) {
        // The key never closes a pinned card: it opens or pins it if needed, then moves the focus
        // to the card's first control.
        if (!isShown() || !pinned_) {
            toggleTap();
        }
        if (QWidget* first = firstFocusableIn(card_)) {
            first->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    // With no card shown, Escape goes on to the base class, so a surrounding widget can still use
    // it.
    if (key == Qt::Key_Escape && isShown()) {
        hardHide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HoverPopover::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void HoverPopover::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
    // Tabbed away, not into the card: the card goes with the focus.
    QWidget* now = QApplication::focusWidget();
    // The card stays when no widget has the focus now, when the focus went into the card, or when
    // a popup such as a menu took it.
    if (pinned_ && now && !(card_ && card_->isAncestorOf(now)) &&
        event->reason() != Qt::PopupFocusReason) {
        hardHide();
    }
}

void HoverPopover::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeController::themeOf(this).colorScheme.primary, 2));
        // The pen is 2 wide and centred on the outline, so an inset of 1 keeps it inside: at width
        // 100 the line runs from 1 to 99 and its paint from 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void HoverPopover::closeFromKeyboard() {
    // Read before hiding, because a hidden card can no longer hold the focus. Without this the
    // focus would not return to the target.
    const bool focusInCard = card_ && card_->isAncestorOf(QApplication::focusWidget());
    hardHide();
    if (focusInCard && focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool HoverPopover::eventFilter(QObject* watched, QEvent* event) {
    // Escape that the card's controls leave alone closes the card. The event's type comes
    // first: the card's own destruction passes here too, when it is no PopoverCard any more
    // and card_ must not be read as one.
    if (event->type() == QEvent::KeyPress && watched == card_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeFromKeyboard();
        return true;
    }
    const bool press = isTapPress(event);
    const bool release = event->type() == QEvent::MouseButtonRelease;
    // The release that belongs to a swallowed press is swallowed too, once, as the widget under
    // the pointer never saw that press. The application filter also meets events sent to window
    // objects, which are not widgets and are passed over.
    if (watched->isWidgetType() && swallowRelease_ && release) {
        swallowRelease_ = false;
        updateAppFilter();
        return true;
    }
    // While pinned the whole window acts as a barrier: a press outside the card
    // hides it and goes no further (also a press on the target, so the tap
    // that unpins does not pin again).
    if (barrier_ && press && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // By position: a press the card's content ignores travels on to the overlay.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        const bool onCard =
            card_ && card_->isVisible() && card_->rect().contains(card_->mapFromGlobal(global));
        if (!onCard) {
            // A press in another window closes the card but still reaches its widget; one in this
            // window is consumed.
            const bool sameWindow = widget->window() == window();
            pressedOnTarget_ = false;
            // Set before hardHide, which lowers the barrier: the flag keeps the application filter
            // installed until the release arrives.
            swallowRelease_ = sameWindow;
            hardHide();
            updateAppFilter();
            return sameWindow;
        }
    }

    if (options_.tapToToggle && watched->isWidgetType() && watched != host()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == child_ || (child_ && child_->isAncestorOf(widget))) {
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The press is just noted and passed on, so the child still handles its own
                // clicks.
                pressedOnTarget_ = true;
            } else if (event->type() == QEvent::MouseButtonRelease && pressedOnTarget_ &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Cleared before toggling: a release that an inner widget ignores travels up to
                // child_ and passes here again, and must not toggle twice.
                pressedOnTarget_ = false;
                // Taken from the global position, since the watched widget may be an inner one
                // with its own coordinates. A release outside the target cancels the tap.
                const QPoint at =
                    mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition()).toPoint();
                if (rect().contains(at)) {
                    toggleTap();
                }
            } else if (event->type() == QEvent::ChildAdded) {
                auto* added = static_cast<QChildEvent*>(event)->child();
                if (added->isWidgetType()) {
                    // A widget added later is watched together with everything already below it.
                    watchTaps(static_cast<QWidget*>(added));
                }
            }
        }
    }

    // An earlier host keeps its filter after the card has moved, so only the current one counts. A
    // hidden card is left alone, as showCard lays it out anyway.
    if (watched == host() && card_ && card_->parentWidget() == watched &&
        event->type() == QEvent::Resize && isShown()) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}
