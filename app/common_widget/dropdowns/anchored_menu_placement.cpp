/*
 * Decides from measured sizes whether a menu opens below or above its trigger. measure() collects
 * the numbers from the widgets, and decide() applies the rule to them without touching a widget.
 */
#include "common_widget/dropdowns/anchored_menu_placement.h"

#include "utils/layout/view_insets.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

AnchoredMenuPlacement AnchoredMenuPlacement::decide(qreal triggerTop, qreal triggerHeight,
                                                    qreal windowHeight, qreal bottomInset,
                                                    qreal menuHeight, qreal gap) {
    const qreal inset = std::isfinite(bottomInset) ? std::max<qreal>(0, bottomInset) : 0;
    const qreal spaceBelow = windowHeight - inset - triggerTop - triggerHeight;
    // With a window of 600, no inset, a trigger at 400 of height 40, a menu of 200 and a gap of 4,
    // 160 is left below: 204 exceeds that and 400 is more room, so the menu goes above.
    if (gap + menuHeight > spaceBelow && triggerTop > spaceBelow) {
        return above(menuHeight);
    }
    return below();
}

AnchoredMenuPlacement AnchoredMenuPlacement::measure(const QWidget* menu, const QWidget* trigger,
                                                     qreal gap) {
    if (!menu || !trigger) {
        return below();
    }
    const QWidget* window = trigger->window();
    if (!window || window->height() <= 0) {
        return below();
    }
    // A menu not shown yet has no settled height, so its hint, capped by its maximum, stands in.
    const qreal menuHeight = menu->isVisible() && menu->height() > 0
                                 ? menu->height()
                                 : std::min(menu->sizeHint().height(), menu->maximumHeight());
    if (menuHeight <= 0) {
        return below();
    }
    const qreal triggerTop = trigger->mapTo(window, QPoint(0, 0)).y();
    return decide(triggerTop, trigger->height(), window->height(),
                  ViewInsets::instance().keyboardHeight(), menuHeight, gap);
}
