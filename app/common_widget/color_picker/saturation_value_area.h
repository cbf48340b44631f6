#pragma once

#include <QWidget>

// The square of a colour picker for one hue: saturation grows to the right,
// value (brightness) upwards. A press or drag moves the marker; arrow keys
// step it by a hundredth.
class SaturationValueArea : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 12;

    explicit SaturationValueArea(QWidget* parent = nullptr);

    // Hue in degrees (0..359); saturation and value in 0..1.
    void setHue(int hue);
    void setSaturationValue(qreal saturation, qreal value);
    int hue() const { return hue_; }
    qreal saturation() const { return saturation_; }
    qreal value() const { return value_; }
    // Where the marker of (saturation, value) is drawn.
    QPointF markerPosition() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // Only on the user's moves.
    void saturationValueChanged(qreal saturation, qreal value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pick(const QPointF& position);
    void move(qreal saturation, qreal value);

    int hue_ = 0;
    qreal saturation_ = 1;
    qreal value_ = 1;
};
