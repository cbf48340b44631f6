#pragma once

#include "common_widget/overlays/hover_popover.h"

// A one-text tooltip over `child`: shown while the pointer rests on it, size
// 12 text centred on a card at most 70 % of the window wide.
class CommonTooltip : public HoverPopover {
    Q_OBJECT
public:
    CommonTooltip(const QString& message, QWidget* child,
                  TooltipDirection direction = TooltipDirection::up, QWidget* parent = nullptr);

    QString message() const;
    void setMessage(const QString& message);
};
