#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// How a pop-up card arrives: over 200 ms, easing out, it fades in while rising 12 px into
// place. A card that replaces another gets an entrance of its own.
class PopupEntrance : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;
    static constexpr int kRise = 12;

    // Takes ownership of `child`.
    explicit PopupEntrance(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // 0 when it starts, 1 once in place.
    double value() const { return value_; }
    // Where the child is drawn below its place.
    int offset() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double value);

    QWidget* child_;
    QGraphicsOpacityEffect* fade_;
    QVariantAnimation* animation_;
    double value_ = 0;
};
