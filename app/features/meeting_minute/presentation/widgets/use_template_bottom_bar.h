#pragma once

#include <QString>
#include <QWidget>

class CommonButton;
class ProviderContainer;

// Mobile: a full-width "Use Template" bar at the bottom of the detail page; hidden (no size)
// while the template is the current one.
class UseTemplateBottomBar : public QWidget {
    Q_OBJECT
public:
    UseTemplateBottomBar(ProviderContainer& container, QString templateId,
                         QWidget* parent = nullptr);

    CommonButton* button() const { return button_; }

private:
    void refresh();

    ProviderContainer& container_;
    QString templateId_;
    CommonButton* button_;
};
