#pragma once

#include <QtGlobal>

#include <optional>

class QWidget;

// Where an anchored menu is drawn: below its trigger (the default) or above it
// with the menu's measured height. `visible` is false only while a just-opened
// menu waits to be measured.
struct AnchoredMenuPlacement {
    bool visible = true;
    std::optional<qreal> upwardHeight;

    static AnchoredMenuPlacement below() { return {}; }
    static AnchoredMenuPlacement hiddenBelow() { return {false, std::nullopt}; }
    static AnchoredMenuPlacement above(qreal height) { return {true, height}; }
    bool opensUpward() const { return upwardHeight.has_value(); }

    // Opens above when the menu plus the gap does not fit below the trigger
    // (inside the window, less the on-screen keyboard) and there is more room
    // above than below. A menu that fits neither way goes to the larger room.
    // Anything that cannot be measured gives below().
    static AnchoredMenuPlacement measure(const QWidget* menu, const QWidget* trigger, qreal gap);
    // The same rule on numbers (window coordinates).
    static AnchoredMenuPlacement decide(qreal triggerTop, qreal triggerHeight, qreal windowHeight,
                                        qreal bottomInset, qreal menuHeight, qreal gap);

    bool operator==(const AnchoredMenuPlacement&) const = default;
};
