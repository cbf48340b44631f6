#pragma once

#include "shared/main_layout/app_tab.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppZoomDrawer;
class CallWindowHost;
class CommonAppBar;
class MainSidebar;
class ProviderContainer;
class QStackedWidget;
struct CallPermissionRefusal;
struct CommonConfirmDialogOptions;
struct SharePayload;

// The shell of the signed-in application: keeps the session's long-lived machinery alive
// while shown (socket, connectivity, socket families, check coordinators), shows the
// current section beside the sidebar on wide windows or inside a sliding drawer on narrow
// ones, routes shared items to a chosen conversation and reports refused call devices.
// Built afresh for every session container.
class MainLayout : public QWidget {
    Q_OBJECT
public:
    explicit MainLayout(ProviderContainer& container, QWidget* parent = nullptr);
    ~MainLayout() override;

    bool isWide() const { return wide_; }
    MainSidebar* sidebar() const { return sidebar_; }
    AppZoomDrawer* drawer() const { return drawer_; }
    // The page of the selected section.
    QWidget* currentPage() const;
    // The user id the socket families are watched for (empty: none).
    const QString& watchedUserId() const { return familyUserId_; }
    bool watchesCallFamily() const { return callFamilyWatched_; }

    // The back action of the narrow layout.
    void handleMobileBack();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Tab follows reading order: the sidebar from top to bottom, then the section's page.
    bool focusNextPrevChild(bool next) override;

private:
    void keepSessionMachineryAlive();
    void refreshFamilies();
    void buildLayout();
    void showSelectedTab();
    // Puts the focus on the selected section's sidebar entry (the page's first control in
    // the narrow layout) unless a shown control of the window holds it.
    void focusFirstStop();
    // The shell's Tab stops in order; `current` (the focus) is placed among them when it is
    // no stop of its own (a section reached with the arrow keys).
    QList<QWidget*> tabStops(QWidget* current) const;
    QWidget* pageFor(AppTab tab);
    void showPermissionRefusal(const CallPermissionRefusal& refusal);
    QCoro::Task<void> askToOpenSettings(CommonConfirmDialogOptions options);
    QCoro::Task<void> routeShare(SharePayload payload);

    ProviderContainer& container_;
    bool wide_ = false;
    bool built_ = false;
    bool holdsFirstConnect_ = false;
    QObject* familySubscriptions_ = nullptr;
    QObject* callSubscription_ = nullptr;
    QString familyUserId_;
    bool callFamilyWatched_ = false;
    CallWindowHost* host_ = nullptr;
    MainSidebar* sidebar_ = nullptr;
    AppZoomDrawer* drawer_ = nullptr;
    CommonAppBar* appBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QHash<int, QPointer<QWidget>> pageByTab_;
};
