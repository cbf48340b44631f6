#pragma once

#include <QWidget>

class QVariantAnimation;
class QVBoxLayout;

// Keeps sheet content above the on-screen keyboard: the child sits inside the
// safe area (its top edge only when `keepTopSafeArea`) and is padded at the
// bottom by the keyboard's height, the padding easing out over 100 ms as the
// keyboard moves.
class SheetInsets : public QWidget {
    Q_OBJECT
public:
    SheetInsets(QWidget* child, bool keepTopSafeArea, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool keepTopSafeArea() const { return keepTopSafeArea_; }
    // The keyboard padding now applied (mid-animation while it moves).
    double keyboardPadding() const { return keyboardPadding_; }

    static constexpr int kAnimationMs = 100;

private:
    void follow();
    void applyMargins();

    QWidget* child_;
    bool keepTopSafeArea_;
    QVBoxLayout* layout_;
    QVariantAnimation* animation_;
    double keyboardPadding_ = 0;
};
