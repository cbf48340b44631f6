#pragma once

#include <QColor>
#include <QWidget>

class HueSlider;
class QLineEdit;
class SaturationValueArea;

// A colour chosen freely: the saturation and value area over a hue slider and
// a hexadecimal field, without alpha. Every change by the user is reported;
// the hue is kept across greys, which have none of their own.
class FreeColorPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    explicit FreeColorPicker(const QColor& initial, QWidget* parent = nullptr);

    // Opaque; shows `color` without reporting it.
    void setColor(const QColor& color);
    QColor color() const;

    SaturationValueArea* area() const { return area_; }
    HueSlider* hueSlider() const { return hue_; }
    QLineEdit* hexField() const { return hex_; }

signals:
    void colorChanged(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showHsv(int hue, qreal saturation, qreal value);
    void report();
    void hexEdited(const QString& text);
    void retranslate();

    SaturationValueArea* area_;
    HueSlider* hue_;
    QLineEdit* hex_;
    int hueValue_ = 0;
    qreal saturation_ = 0;
    qreal value_ = 0;
    bool syncing_ = false;
};
