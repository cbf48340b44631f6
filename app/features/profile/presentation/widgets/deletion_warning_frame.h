#pragma once

#include <QWidget>

// The dashed red frame of the deletion screens: 0xFFEF4444, stroke 1.2, dashes 6 with gaps of
// 4, corner radius 12, on a faint red fill.
class DeletionWarningFrame : public QWidget {
public:
    static constexpr QRgb kRed = 0xFFEF4444;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
