#pragma once

#include "shared/sidebar/navigation_item_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class NavigationItem;
class ProviderContainer;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;
class SidebarCoreMemoryPin;
class SidebarLogoHeader;
class TiledWatermark;

// The application's navigation: a column at the left edge of wide windows, collapsed
// (icons) or expanded (icons and labels), or the menu inside the narrow layout's drawer.
// It keeps no state: expansion and the selected section live in the session's providers.
class MainSidebar : public QWidget {
    Q_OBJECT
public:
    enum class Form { desktop, drawer };

    MainSidebar(ProviderContainer& container, Form form, QWidget* parent = nullptr);

    Form form() const { return form_; }
    // The sections shown now, in order.
    QList<NavigationItem*> items() const;
    QWidget* companyArea() const { return companyArea_; }
    QWidget* updateControl() const { return updateControl_; }
    SidebarCoreMemoryPin* coreMemoryPin() const { return pin_; }
    // The width the desktop column is moving to (or has).
    int targetWidth() const;

    static constexpr int kCollapsedWidth = 70;
    static constexpr int kExpandedWidth = 240;
    static constexpr int kResizeMs = 250;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool expanded() const;
    void rebuildCompanyArea();
    void rebuildItems();
    void applySelection();
    void applyExpanded(bool animate);
    void refreshWatermark();
    // Run before a section is selected: collapse (desktop) or close the drawer.
    void beforeSelect();
    void closeDrawer();

    ProviderContainer& container_;
    Form form_;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    SidebarLogoHeader* header_ = nullptr;
    QWidget* companyArea_ = nullptr;
    QVBoxLayout* companyLayout_ = nullptr;
    SidebarCoreMemoryPin* pin_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* updateControl_ = nullptr;
    QPointer<TiledWatermark> watermark_;
    QVariantAnimation* widthAnimation_ = nullptr;
    QList<NavigationItemModel> shownModels_;
    bool shownExternalOnly_ = false;
    bool companyAreaBuilt_ = false;
};
