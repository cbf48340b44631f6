#pragma once

#include <QAbstractButton>
#include <QColor>

// One preset colour of the rich-text colour picker: a 34 × 34 disc with a thin
// outline; the checked swatch gets a thick brand ring and a check drawn black
// on light colours and white on dark ones.
class ColorSwatchDot : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 34;
    static constexpr int kCheckSize = 16;

    explicit ColorSwatchDot(const QColor& color, QWidget* parent = nullptr);

    const QColor& color() const { return color_; }
    // The check's colour on this swatch.
    QColor checkColor() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
