#pragma once

#include "features/notification/presentation/providers/notification_list_state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class CommonAppBar;
class CommonButton;
class CommonTabBar;
class DisconnectedView;
class EmptyStateView;
class NotificationFilterDropdown;
class NotificationListView;
class ProviderContainer;
class QStackedWidget;
class TabController;

// The notifications section: "Unread", "Read" and "All" over the loaded items, each tab with
// its own scroll position, grouped by day; pages further items in near the end, marks items
// or everything read, and opens a tapped item. Made anew on every visit, which loads the
// first page again.
class NotificationListPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char logName[] = "NotificationListPage";
    static constexpr int kMarkAllWidth = 265;
    static constexpr int kMarkAllHeight = 40;
    static constexpr int kMobileRowHeight = 46;

    explicit NotificationListPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~NotificationListPage() override;

    TabController* tabs() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    CommonAppBar* appBar() const { return bar_; }
    // Shown only with an unread item loaded and the Read tab not selected.
    CommonButton* markAllButton() const { return markAll_; }
    NotificationFilterDropdown* filterDropdown() const { return filter_; }
    DisconnectedView* disconnectedView() const { return disconnected_; }
    NotificationListView* listView(int tab) const { return lists_.at(tab); }
    EmptyStateView* emptyView(int tab) const { return empties_.at(tab); }
    // "loading", "disconnected" or "tabs".
    QString shownBody() const;
    // Whether the tab shows its empty view rather than its list.
    bool showsEmpty(int tab) const;
    bool isBootstrapDone() const { return bootstrapDone_; }

    static bool isDisconnectedWithNoItems(const NotificationListState& state);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<void> bootstrap();
    void subscribeWhenConnected();
    void onState(const NotificationListState& state);
    void showBody(const NotificationListState& state);
    void updateTabRow(const NotificationListState& state);
    void reportError(const NotificationListState& state);
    void applySize();
    void retranslate();
    void onTap(const NotificationItem& item);
    void onMarkRead(const NotificationItem& item);

    ProviderContainer& container_;
    bool desktop_ = true;
    bool bootstrapScheduled_ = false;
    bool bootstrapDone_ = false;
    bool retryWhenLoaded_ = false;
    std::optional<QString> lastError_;
    CommonAppBar* bar_ = nullptr;
    TabController* tabs_ = nullptr;
    CommonTabBar* tabBar_ = nullptr;
    NotificationFilterDropdown* filter_ = nullptr;
    CommonButton* markAll_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    DisconnectedView* disconnected_ = nullptr;
    QStackedWidget* tabPages_ = nullptr;
    std::array<QStackedWidget*, 3> tabStacks_{};
    std::array<NotificationListView*, 3> lists_{};
    std::array<EmptyStateView*, 3> empties_{};
};
