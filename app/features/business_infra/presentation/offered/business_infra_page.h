#pragma once

#include <QWidget>

class BusinessInfraCanvas;
class BusinessInfraHeaderBar;
class ProviderContainer;

// The canvas with 16 px around it; with `showHeader` the canvas's own bar above it (the
// settings hub's pane shows it so). The canvas state outlives the page.
class BusinessInfraPage : public QWidget {
    Q_OBJECT
public:
    BusinessInfraPage(ProviderContainer& container, bool showHeader = true,
                      QWidget* parent = nullptr);

    BusinessInfraCanvas* canvas() const { return canvas_; }
    BusinessInfraHeaderBar* headerBar() const { return header_; }

private:
    BusinessInfraCanvas* canvas_ = nullptr;
    BusinessInfraHeaderBar* header_ = nullptr;
};
