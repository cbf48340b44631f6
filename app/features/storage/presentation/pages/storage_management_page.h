#pragma once

#include "features/storage/presentation/providers/storage_clear_state.h"

#include <QWidget>

class AsyncValueWidget;
class CommonPaginationBar;
class ProviderContainer;
class StorageDashboardHeader;
class StorageMemberTypeTabs;
class TimeSource;
class TopStorageUsersTable;

// The storage dashboard: header, the company's totals, usage and report, and
// the members using the most storage. `embedded` places it in the settings
// hub's pane (no top bar, padding 16); otherwise it is a page of its own.
class StorageManagementPage : public QWidget {
    Q_OBJECT
public:
    StorageManagementPage(ProviderContainer& container, bool embedded,
                          TimeSource* timeSource = nullptr, QWidget* parent = nullptr);

    bool embedded() const { return embedded_; }
    StorageDashboardHeader* header() const { return header_; }
    AsyncValueWidget* overview() const { return overview_; }
    AsyncValueWidget* topUsers() const { return topUsers_; }
    // Null until a page of members is shown.
    TopStorageUsersTable* usersTable() const;
    StorageMemberTypeTabs* memberTypeTabs() const;
    CommonPaginationBar* paginationBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void renderOverview();
    void renderTopUsers();
    void onClearState();

    ProviderContainer& container_;
    bool embedded_;
    TimeSource* timeSource_;
    StorageDashboardHeader* header_;
    AsyncValueWidget* overview_;
    AsyncValueWidget* topUsers_;
    StorageClearPhase lastPhase_ = StorageClearPhase::idle;
    bool desktop_ = false;
};
