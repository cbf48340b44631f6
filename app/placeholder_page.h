#pragma once

#include <QWidget>

// Shown until the root screen exists.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(QWidget* parent = nullptr);
};
