#pragma once

#include "common_widget/buttons/ink_icon_button.h"

// A 24 × 24 round icon button of comment rows (edit, delete, react): the icon
// in `color` on `fillColor`, or on `color` at alpha 0.18 in the dark theme.
class ActionChipButton : public InkIconButton {
    Q_OBJECT
public:
    ActionChipButton(const QString& iconPath, const QString& tooltip, std::function<void()> onTap,
                     const QColor& color, const QColor& fillColor, QWidget* parent = nullptr);

    QColor fillColor() const override;
    QColor washColor() const override;

private:
    QColor fillColor_;
};
