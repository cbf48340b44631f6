#pragma once

#include <QWidget>

class BusinessInfraActionButton;
class BusinessInfraCanvas;
class ProviderContainer;

// The canvas's own bar where it is shown without an app bar: the organisation-chart badge,
// "Business Infra" over its fixed subtitle, and the four actions.
class BusinessInfraHeaderBar : public QWidget {
    Q_OBJECT
public:
    BusinessInfraHeaderBar(ProviderContainer& container, BusinessInfraCanvas* canvas,
                           QWidget* parent = nullptr);

    BusinessInfraActionButton* connectButton() const { return connect_; }

private:
    BusinessInfraActionButton* connect_ = nullptr;
};
