#pragma once

#include <QWidget>

class OrganizationChartCanvas;
class OrganizationEmptyState;
class ProviderContainer;

// The company's organization chart: the empty state while there are no departments, else the
// canvas, 16 in from every edge.
class OrganizationChartPage : public QWidget {
    Q_OBJECT
public:
    explicit OrganizationChartPage(ProviderContainer& container, QWidget* parent = nullptr);

    OrganizationEmptyState* emptyState() const { return empty_; }
    // Null until the list first has a department.
    OrganizationChartCanvas* canvas() const { return canvas_; }

private:
    void apply();

    ProviderContainer& container_;
    OrganizationEmptyState* empty_;
    OrganizationChartCanvas* canvas_ = nullptr;
};
