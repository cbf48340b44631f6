#pragma once

class QWidget;

// Fixed empty boxes between widgets of a layout.
class Gap {
public:
    // An empty box `size` logical pixels high (any width).
    static QWidget* vGap(double size, QWidget* parent = nullptr);
    // An empty box `size` logical pixels wide (any height).
    static QWidget* hGap(double size, QWidget* parent = nullptr);
};
