#pragma once

#include "common_widget/overlays/tooltip_direction.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class PopoverCard;
class TimeSource;

// Chooses the preferred side from the target's top-left corner (window
// coordinates) and the window's size.
using TooltipDirectionResolver =
    std::function<TooltipDirection(QPoint targetTopLeft, QSize window)>;

struct HoverPopoverOptions {
    // The card starts on `up`; a resolver decides anew at every show.
    TooltipDirection direction = TooltipDirection::up;
    TooltipDirectionResolver directionResolver;
    // Unset: 70 % of the window's width at the time the card is shown.
    std::optional<qreal> maxWidth;
    // Set: the content scrolls vertically inside that height.
    std::optional<qreal> maxHeight;
    QMargins padding{8, 8, 8, 8};
    // A tap on the target pins or unpins the card.
    bool tapToToggle = false;
    // The pointer entering and leaving the target shows and hides the card.
    bool showOnHover = true;
    // A Tab stop of its own (for a target that takes no focus) whose keys open the card.
    // Off by default: rows that repeat a card would each add a stop.
    bool tabStop = false;
};

// The engine of CommonTooltip and CommonRichTooltip: wraps a target and shows
// a card with `content` in the window's overlay next to it. The card stays
// while the pointer goes from the target onto it and hides 60 ms after the
// pointer has left both. A pinned card (tap on the target) also hides on a
// tap anywhere outside it. A card that opens on a tap or holds controls of its
// own is a menu button for screen readers, whose press pins it open. With the
// focus (a `tabStop`, or given by its owner) Enter, Space or Down shows the
// card and moves the focus onto its first control, Escape hides it and brings
// the focus back.
class HoverPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHideDelayMs = 60;

    // Takes ownership of `child` (the target) and `content`.
    HoverPopover(QWidget* child, QWidget* content, const HoverPopoverOptions& options = {},
                 QWidget* parent = nullptr);
    ~HoverPopover() override;

    // Builds the content of a card given as a factory (the card's first show builds it too).
    using ContentFactory = std::function<QWidget*()>;
    // Takes ownership of `child`; `content` is built when first needed, for cards that cost
    // more to build than most of their targets are ever hovered or tapped.
    HoverPopover(QWidget* child, ContentFactory content, const HoverPopoverOptions& options = {},
                 QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QWidget* content() const;
    const HoverPopoverOptions& options() const { return options_; }

    // Null: the process-wide real clock.
    void setTimeSource(TimeSource* timeSource);

    bool isShown() const;
    bool isPinned() const { return pinned_; }
    // Opens on a tap or holds controls: something to reach, not only a hint.
    bool isActionable() const { return actionable_; }
    // The side used for the current (or last) show.
    TooltipDirection currentDirection() const { return direction_; }
    // The target's rectangle in window coordinates, as measured at the last show.
    QRect targetRect() const { return targetRect_; }
    // The card's visible rectangle in window coordinates; null while hidden.
    QRect cardRect() const;
    // The widget drawn in the overlay; null before the first show.
    QWidget* card() const;

    // Shows the card at once (cancelling a pending hide) and measures the target anew.
    void showCard();
    // Hides the card kHideDelayMs from now unless the pointer is back on the
    // target or the card by then.
    void scheduleHide();
    // Hides at once and forgets pin and pointer.
    void hardHide();
    // Pins and shows, or hides a pinned card.
    void toggleTap();

    // Sizes and places a shown card again (content or window changed size).
    void relayout();

    // Pointer entering and leaving the card (the card reports them).
    void cardEntered();
    void cardLeft();

signals:
    void shownChanged(bool shown);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimeSource& time() const;
    void cancelHide();
    void measureTarget();
    void ensureCard();
    void setCardVisible(bool visible);
    void watchTaps(QWidget* widget);
    void setBarrier(bool on);
    void updateAppFilter();
    QWidget* host() const;
    // Hides the card opened from the keyboard and takes the focus back from it.
    void closeFromKeyboard();

    QWidget* child_ = nullptr;
    mutable QWidget* content_ = nullptr;
    mutable ContentFactory contentFactory_;
    HoverPopoverOptions options_;
    QPointer<PopoverCard> card_;
    TimeSource* timeSource_ = nullptr;
    std::uint64_t hideTimer_ = 0;
    bool onTarget_ = false;
    bool onCard_ = false;
    bool pinned_ = false;
    bool pressedOnTarget_ = false;
    bool barrier_ = false;
    bool swallowRelease_ = false;
    bool appFilter_ = false;
    bool actionable_ = false;
    TooltipDirection direction_ = TooltipDirection::up;
    QRect targetRect_;
};
