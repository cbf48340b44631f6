#pragma once

#include <QWidget>

#include <optional>

class RepeatingAnimation;

// A shimmering placeholder box (or circle) shown where content is loading.
// An absent width or height takes the space the layout gives. Animates only
// while shown.
class AppSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit AppSkeleton(std::optional<qreal> width = std::nullopt,
                         std::optional<qreal> height = std::nullopt,
                         std::optional<qreal> borderRadius = std::nullopt, int durationMs = 1400,
                         QWidget* parent = nullptr);

    // A 28 × 28 circle.
    static AppSkeleton* circle(QWidget* parent = nullptr);

    qreal animationValue() const;
    // Freezes the sweep at controller value `t`.
    void setAnimationValue(qreal t);
    bool isAnimating() const;

    QColor baseColor() const;
    QColor highlightColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    qreal radius_;
    RepeatingAnimation* controller_;
};
