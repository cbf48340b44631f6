#pragma once

#include <QWidget>

// The 16 px choice dot of the sound controls. Filled when selected: brand blue with a white
// centre in the menu and bottom sheet, the accent colour with a centre of the surface colour
// in the sound sheet; an outline otherwise.
class SoundRadioDot : public QWidget {
    Q_OBJECT
public:
    enum class Look { brand, accent };

    explicit SoundRadioDot(Look look, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    bool selected_ = false;
};
