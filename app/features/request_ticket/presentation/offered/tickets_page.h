#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "framework/state/provider_subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AsyncValueWidget;
class CommonButton;
class CommonPaginationBar;
class CommonTabBar;
class ProviderContainer;
class QAbstractButton;
class QLabel;
class QStackedLayout;
class TabController;
class TicketBoard;
class TicketListView;
class TicketsTable;
class TicketViewModeSwitcher;
struct PaginatedWorkRequests;

// The tickets page of the To Do List hub: on desktop size the title row ("Tickets", with a
// back chevron when the hub gives a way back), the view-mode switcher ("Lists", "Column",
// "Table") and, for holders of "create_work_request", "Create"; the status tabs unless the
// board shows; then the board, or one page of tickets as painted rows or the table with the
// pagination bar when there is more than one page. On phone size only the tabs and the list.
// The empty view is the host's (the hub gives the to-do one), so this feature includes no
// hub widget.
class TicketsPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::function<void()> onSectionBack;
        // What an empty page shows; a plain "No data here" without one.
        std::function<QWidget*()> emptyView;
    };

    TicketsPage(ProviderContainer& container, Options options, QWidget* parent = nullptr);
    ~TicketsPage() override;

    TicketViewMode shownViewMode() const;
    TabController* tabs() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    // Null while hidden (no permission, or phone size).
    QAbstractButton* createButton() const;
    CommonButton* filterButton() const { return filter_; }
    // Copies the filters in force into the draft and opens the filter sheet.
    void openFilterSheet();
    TicketBoard* board() const;
    TicketListView* list() const;
    TicketsTable* table() const;
    CommonPaginationBar* paginationBar() const;
    QAbstractButton* viewModeSegment(TicketViewMode mode) const;
    // Raises a ticket; when the flow gives a raised ticket's id, back to list page 1.
    void openRaiseTicket();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void showPage();
    void showBody();
    void retranslate();
    void updateCreate();
    QWidget* pageView(const PaginatedWorkRequests& page);

    ProviderContainer& container_;
    Options options_;
    QWidget* desktopHead_;
    QAbstractButton* back_;
    QLabel* title_;
    TicketViewModeSwitcher* switcher_;
    CommonButton* filter_;
    CommonButton* create_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    QStackedLayout* body_;
    QPointer<TicketBoard> board_;
    AsyncValueWidget* listFrame_;
    QPointer<TicketListView> list_;
    QPointer<TicketsTable> table_;
    QPointer<CommonPaginationBar> bar_;
    // Held while the list or the table shows: the board's lanes load on their own.
    ProviderSubscription pageSub_;
    bool narrow_ = false;
    // The view and size the body was built for.
    std::optional<std::pair<TicketViewMode, bool>> shownBody_;
    bool followingTabs_ = false;
};
