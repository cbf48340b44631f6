#pragma once

#include <QColor>
#include <QWidget>

class RepeatingAnimation;

// Three dots that light up in the brand colour in turn (the assistant's
// "thinking" look). Animates only while shown.
class AnimatedDots : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedDots(qreal fontSize = 14, int durationMs = 2000, QWidget* parent = nullptr);

    // Colour of dot `index` (0..2) at controller value `t`: the hint colour
    // moving towards the brand colour, peaking at mid-phase; the dots peak a
    // third of a period apart.
    static QColor colorForDot(int index, const QColor& hintColor, qreal t);

    qreal animationValue() const;
    // Freezes the dots at controller value `t`.
    void setAnimationValue(qreal t);
    bool isAnimating() const;
    // The colour dot `index` is shown in now.
    QColor dotColor(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont dotFont() const;

    qreal fontSize_;
    RepeatingAnimation* controller_;
};
