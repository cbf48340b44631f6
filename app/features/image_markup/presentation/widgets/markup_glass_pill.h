#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QBoxLayout;

// A translucent rounded box around a row or a column of controls, so the image shows
// through: the fill (the pale tint by default) at 25 %, a thin border at 50 %.
class MarkupGlassPill : public QWidget {
public:
    MarkupGlassPill(Qt::Orientation orientation, double radius, int padding,
                    QWidget* parent = nullptr);

    QBoxLayout* box() const { return box_; }
    void setFill(std::optional<QColor> fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBoxLayout* box_ = nullptr;
    double radius_ = 0;
    std::optional<QColor> fill_;
};
