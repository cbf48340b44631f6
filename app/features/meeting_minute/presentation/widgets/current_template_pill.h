#pragma once

#include <QWidget>

// The "Current Template" marker: a check icon and the text on the tint, 44 px high, either
// across the full width or as wide as its content.
class CurrentTemplatePill : public QWidget {
    Q_OBJECT
public:
    explicit CurrentTemplatePill(bool fullWidth, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
