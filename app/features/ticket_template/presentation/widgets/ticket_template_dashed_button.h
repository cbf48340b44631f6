#pragma once

#include <QAbstractButton>

#include <functional>

// An "add" button: the add icon and a label in the accent colour on a lightly tinted surface
// inside a dashed accent border. As wide as its parent allows.
class TicketTemplateDashedButton : public QAbstractButton {
    Q_OBJECT
public:
    TicketTemplateDashedButton(const QString& label, std::function<void()> onTap, int height = 40,
                               QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
