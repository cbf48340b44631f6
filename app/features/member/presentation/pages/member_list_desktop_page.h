#pragma once

#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/company_member_list_response.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "features/member/presentation/widgets/member_row_actions.h"
#include "framework/state/provider_subscription.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonButton;
class CommonPaginationBar;
class CommonTabBar;
class CommonTextField;
class Debouncer;
class PositionTypeahead;
class PositionedList;
class ProviderContainer;
class QLabel;
class QScrollBar;
class QVBoxLayout;
class ReusableTable;
class TabController;

// The company's member administration: counts, one status at a time with a search and a
// position filter, each member's actions, the invitation of members and the creation of
// bots. A table with pages at desktop sizes, a card list that loads on scrolling otherwise.
class MemberListDesktopPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchDebounceMs = 500;
    static constexpr int kRowHeight = 52;

    explicit MemberListDesktopPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~MemberListDesktopPage() override;

    TabController* tabs() const { return tabController_; }
    CommonTextField* searchField() const { return search_; }
    PositionTypeahead* positionField() const { return position_; }
    CommonButton* resetButton() const { return reset_; }
    QWidget* statsRow() const { return stats_; }
    int tablePage() const { return page_; }
    CompanyMembersQuery tableQuery() const;
    // What the list area shows now: the table, a card list, or a state view.
    QWidget* listContent() const { return content_; }
    ReusableTable* table() const;
    CommonPaginationBar* paginationBar() const { return pagination_; }
    // The cards of the narrow list built now (those on screen and a small margin).
    QList<QWidget*> cards() const;
    // The members the narrow list holds, built or not.
    int cardCount() const;
    // The narrow list's footer "Retry", null while not shown.
    QWidget* retryButton() const { return retry_; }
    PositionedList* cardList() const;
    // Null unless the card list is shown.
    QScrollBar* cardScrollBar() const;
    // Sets the table page as the pagination bar does.
    void goToPage(int page);
    // Reads every member table page and growing list again (the counts stay).
    void refreshMemberList();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildFilterBar();
    void layoutFilterBar();
    void applySummary();
    void resetFilters();
    void refreshResetButton();
    void relisten();
    void showTable(const AsyncValue<CompanyMemberListResponse>& value);
    void showCards(const CompanyMembersListState& state);
    void setContent(QWidget* content);
    QList<TableCell> rowCells(int row);
    QList<MemberRowAction> actionsFor(const CompanyMember& member) const;
    std::optional<CompanyBot> botOf(const CompanyMember& member) const;
    void onCardScroll();
    QWidget* buildCardItem(int index, QWidget* recycled);
    CompanyMembersListKey cardListKey() const;

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    MemberRowActionRunner* runner_;
    TabController* tabController_ = nullptr;
    CommonTabBar* tabBar_ = nullptr;
    CommonTextField* search_ = nullptr;
    PositionTypeahead* position_ = nullptr;
    CommonButton* reset_ = nullptr;
    QWidget* invite_ = nullptr;
    QWidget* createBot_ = nullptr;
    QWidget* filterBar_ = nullptr;
    QWidget* stats_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* content_ = nullptr;
    CommonPaginationBar* pagination_ = nullptr;
    // The card list builds only the cards on screen from these.
    QPointer<PositionedList> cardList_;
    QList<CompanyMember> cardItems_;
    enum class CardFooter { none, loading, retry };
    CardFooter cardFooter_ = CardFooter::none;
    std::optional<CompanyMembersListKey> shownCardKey_;
    QPointer<QWidget> retry_;
    int page_ = 1;
    bool desktop_ = true;
    bool started_ = false;
    // While the reset clears the filters one by one, the list is not followed.
    bool resetting_ = false;
    bool filterDesktop_ = true;
    QList<CompanyMember> rows_;
    PageMeta meta_;
    QHash<QString, CompanyBot> bots_;
    QSet<QString> permissions_;
    MemberRowProgress progress_;
    std::optional<QString> shownCardError_;
    ProviderSubscription listSubscription_;
    ProviderSubscription summarySubscription_;
    std::vector<ProviderSubscription> keep_;
};
