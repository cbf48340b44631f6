#pragma once

#include <QWidget>

// The 1-px line between the template list and its detail, in the border colour.
class TemplatePanelDivider : public QWidget {
    Q_OBJECT
public:
    explicit TemplatePanelDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
