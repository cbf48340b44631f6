#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include <functional>

// The copy icon of report captions and assistant answers: a 28 px box in the theme's
// brand colour. Its caller places it at the right end of its row. It copies nothing
// itself: `onCopy` decides what is copied and what feedback follows.
class CopyActionButton : public InkIconButton {
    Q_OBJECT
public:
    explicit CopyActionButton(std::function<void()> onCopy, const QString& tooltip = QString(),
                              QWidget* parent = nullptr);

    void setTooltip(const QString& tooltip);

    QColor iconTint() const override;
};
