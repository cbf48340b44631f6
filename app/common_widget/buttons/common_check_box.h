#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CommonInkWell;
class QPainter;
class QRectF;
class QHBoxLayout;

// A 24 × 24 checkbox with an optional label to its right; a tap anywhere on
// the row calls `onTap` (the caller flips its own value). `dimmed` draws the
// control at half opacity without blocking taps.
class CommonCheckBox : public QWidget {
    Q_OBJECT
public:
    CommonCheckBox(bool value, std::function<void()> onTap, QWidget* label = nullptr,
                   QWidget* parent = nullptr);

    bool value() const { return value_; }
    void setValue(bool value);
    void setOnTap(std::function<void()> onTap);
    // The control takes ownership; null removes the label.
    void setLabel(QWidget* label);
    QWidget* label() const { return label_; }
    void setActiveColor(const QColor& color);
    void setDimmed(bool dimmed);
    bool isDimmed() const { return dimmed_; }

    // Draws the box in `square` (24 × 24 scaled to fit), ticked or empty: for painted rows
    // that hold no widgets.
    static void paintMark(QPainter& painter, const QRectF& square, bool value, const QColor& active,
                          const QColor& outline);

    // The box itself (for hit tests and pictures).
    QWidget* box() const { return box_; }

private:
    friend class CommonCheckBoxMark;
    void tap();

    bool value_;
    std::function<void()> onTap_;
    QColor activeColor_;
    bool dimmed_ = false;
    CommonInkWell* well_;
    QWidget* box_;
    QWidget* label_ = nullptr;
    QHBoxLayout* row_;
};
