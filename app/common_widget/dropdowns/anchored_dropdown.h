#pragma once

#include "common_widget/dropdowns/anchored_menu_placement.h"

#include <QPointF>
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

// A trigger and a menu shown in the window's top layer right below it (or,
// with autoFlip, above it when it does not fit below), kept inside the window
// horizontally. A press outside trigger and menu, or Escape, closes it. The
// trigger is the caller's widget; it calls toggle() and follows openChanged.
class AnchoredDropdown : public QWidget {
    Q_OBJECT
public:
    // Builds the menu at each opening; `close` closes it.
    using MenuBuilder = std::function<QWidget*(std::function<void()> close)>;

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

    bool isOpen() const;
    void toggle();
    void open();
    void close();

    AnchoredMenuPlacement placement() const { return placement_; }
    // The shown menu's box (null while closed), in the layer's coordinates.
    QWidget* menuBox() const;

signals:
    void openChanged(bool open);

private:
    void place();

    QWidget* trigger_ = nullptr;
    AnchoredMenuHost* host_;
    MenuBuilder menuBuilder_;
    AnchoredDropdownWidth menuWidth_ = AnchoredDropdownWidth::matchTrigger();
    QPointF offset_{0, 4};
    bool autoFlip_ = false;
    AnchoredMenuPlacement placement_;
    qreal triggerWidth_ = 0;
};
