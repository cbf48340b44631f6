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

    // The size the button takes, and what it shows when it fills `rect` of `host`: at rest
    // (enabled, not hovered, pressed or focused), hovered, pressed, and focused but neither
    // (the focus ring is the host's). A host paints the button as one of its own parts.
    static QSize restingSize();
    static void paintResting(QPainter& painter, const QRect& rect, const QWidget* host);
    static void paintHovered(QPainter& painter, const QRect& rect, const QWidget* host);
    static void paintPressed(QPainter& painter, const QRect& rect, const QWidget* host);
    static void paintFocused(QPainter& painter, const QRect& rect, const QWidget* host);

private:
    // The wash of the state (none at rest) under the tinted icon.
    static void paintIn(QPainter& painter, const QRect& rect, const QWidget* host, bool down,
                        bool hovered, bool focused);
};
