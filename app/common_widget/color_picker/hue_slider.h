#pragma once

#include <QAbstractSlider>

// The hue strip of a colour picker: the spectrum from red back to red with a
// round thumb; values are degrees 0..359.
class HueSlider : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    explicit HueSlider(QWidget* parent = nullptr);

    // The centre of the thumb at the current value.
    QPointF thumbCenter() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pick(qreal x);
    qreal trackLeft() const;
    qreal trackWidth() const;
};
