#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

// A wrap of round colour swatches, 8 apart; the selected colour carries a
// white check. A tap reports the swatch's colour unless the picker is
// disabled (then the selection still shows).
class CommonColorPicker : public QWidget {
    Q_OBJECT
public:
    CommonColorPicker(QList<QColor> colors, const QColor& selectedColor,
                      std::function<void(const QColor&)> onChanged, bool enabled = true,
                      QWidget* parent = nullptr);

    // The colours of collection, calendar event and department forms, in order.
    static QList<QColor> paletteColors();

    QList<QColor> colors() const { return colors_; }
    QColor selectedColor() const { return selected_; }
    void setSelectedColor(const QColor& color);
    void setOnChanged(std::function<void(const QColor&)> onChanged);
    void setPickerEnabled(bool enabled);
    bool isPickerEnabled() const { return enabled_; }

    // Index of the swatch that shows the check, or -1.
    int checkedIndex() const;
    // Where swatch `index` lies at the current width.
    QRect swatchRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int columnsFor(int width) const;
    int swatchAt(const QPoint& pos) const;
    void choose(int index);
    void refreshInteraction();

    QList<QColor> colors_;
    QColor selected_;
    std::function<void(const QColor&)> onChanged_;
    bool enabled_;
    int hovered_ = -1;
    int focused_ = 0;
};
