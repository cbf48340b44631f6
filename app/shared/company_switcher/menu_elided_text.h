#pragma once

#include "common_widget/elided_label.h"

// A company or user name in the pill and the menu rows.
class MenuElidedText : public ElidedLabel {
    Q_OBJECT
public:
    explicit MenuElidedText(const QString& text = {}, QWidget* parent = nullptr)
        : ElidedLabel(text, parent) {}

    // The look of a name in the pill and the menu rows: 13 pt, semi-bold, on-surface.
    void applyNameStyle(const QColor& color);
};
