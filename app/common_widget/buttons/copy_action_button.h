#pragma once

#include "common_widget/buttons/ink_icon_button.h"

#include <functional>

class QPainter;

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

    // The size the button takes, and what it shows at rest (enabled, not hovered, pressed or
    // focused) when it fills `rect` of `host`: a host can draw the button in its place until
    // the control is needed.
    static QSize restingSize();
    static void paintResting(QPainter& painter, const QRect& rect, const QWidget* host);
};
