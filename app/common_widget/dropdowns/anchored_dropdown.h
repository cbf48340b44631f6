#pragma once

#include "common_widget/dropdowns/anchored_menu_placement.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

class AnchoredMenuHost;

// How wide an anchored menu is: the trigger's width at opening, or fixed.
class AnchoredDropdownWidth {
public:
    static AnchoredDropdownWidth matchTrigger() { return AnchoredDropdownWidth(true, 0); }
    static AnchoredDropdownWidth fixed(qreal width) { return AnchoredDropdownWidth(false, width); }
    bool matchesTrigger() const { return matchTrigger_; }
    qreal width() const { return width_; }

private:
    AnchoredDropdownWidth(bool match, qreal width) : matchTrigger_(match), width_(width) {}
    bool matchTrigger_;
    qreal width_;
};

// The box an anchored menu shows in; screen readers see a pop-up menu.
class AnchoredMenuBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A trigger and a menu shown in the window's top layer right below it (or,
// with autoFlip, above it when it does not fit below), kept inside the window
// horizontally. With Direction::above the menu always opens above the trigger,
// right-aligned with it, as wide as its content, and pushed back inside the
// window on both axes; the trigger's place is taken at opening. A press outside
// trigger and menu, or Escape, closes it. The trigger is the caller's widget;
// it calls toggle() and follows openChanged.
class AnchoredDropdown : public QWidget {
    Q_OBJECT
public:
    // Builds the menu at each opening; `close` closes it.
    using MenuBuilder = std::function<QWidget*(std::function<void()> close)>;

    enum class Direction { below, above };

    explicit AnchoredDropdown(QWidget* parent = nullptr);
    ~AnchoredDropdown() override;

    // Taken over and shown as this control's content.
    void setTrigger(QWidget* trigger);
    QWidget* trigger() const { return trigger_; }
    void setMenuBuilder(MenuBuilder builder);
    void setMenuWidth(AnchoredDropdownWidth width);
    // Distance of the menu from the trigger.
    void setOffset(QPointF offset);
    void setAutoFlip(bool autoFlip);
    void setDirection(Direction direction);

    bool isOpen() const;
    void toggle();
    void open();
    void close();

    // Sizes and places the open menu again, after its content changed size.
    void reposition() { place(); }

    AnchoredMenuPlacement placement() const { return placement_; }
    // The shown menu's box (null while closed), in the layer's coordinates.
    QWidget* menuBox() const;

    // Direction::above: the menu's top-left corner for a trigger rectangle inside a layer of
    // `layer` size, a menu of `menu` size and `gap` between menu and trigger.
    static QPointF abovePosition(const QRectF& trigger, const QSizeF& layer, const QSizeF& menu,
                                 qreal gap);

signals:
    void openChanged(bool open);

private:
    void place();
    // Screen readers hear the trigger's menu open and close.
    void tellExpandedChanged();

    QWidget* trigger_ = nullptr;
    AnchoredMenuHost* host_;
    MenuBuilder menuBuilder_;
    AnchoredDropdownWidth menuWidth_ = AnchoredDropdownWidth::matchTrigger();
    QPointF offset_{0, 4};
    bool autoFlip_ = false;
    Direction direction_ = Direction::below;
    // Direction::above: the trigger's place at opening.
    QRectF openedAt_;
    AnchoredMenuPlacement placement_;
    qreal triggerWidth_ = 0;
};
