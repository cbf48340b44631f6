#pragma once

#include <QWidget>

class PermissionGate;
class ProviderContainer;

// What the chart shows while the company has no departments: a small drawing of a chart, an
// invitation, and for holders of create_department the button that creates the first one.
class OrganizationEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit OrganizationEmptyState(ProviderContainer& container, QWidget* parent = nullptr);

    PermissionGate* createGate() const { return createGate_; }

private:
    ProviderContainer& container_;
    PermissionGate* createGate_;
};
