#pragma once

#include <QWidget>

class RepeatingAnimation;

// The robot of AI placeholders, rocking about its bottom centre. Animates only
// while shown.
class AiRobotLoader : public QWidget {
    Q_OBJECT
public:
    explicit AiRobotLoader(qreal size = 40, QWidget* parent = nullptr);

    // A 40-unit loader centred in the space given.
    static QWidget* centered(QWidget* parent = nullptr);

    // The angle in radians at controller value `t` (0 → 1 and back once per
    // 850 ms): −0.3 to +0.3 over an ease-in-out curve.
    static qreal tiltFor(qreal t);
    qreal tilt() const;

    qreal animationValue() const;
    // Freezes the robot at controller value `t`.
    void setAnimationValue(qreal t);
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    RepeatingAnimation* controller_;
};
