#pragma once

#include "features/token_management/presentation/providers/token_usage_list_notifier.h"
#include "framework/state/provider_subscription.h"

#include <QPointer>
#include <QWidget>

class CommonPaginationBar;
class CommonTextField;
class PositionTypeahead;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ReusableTable;

// "Token Usage": every member's AI tokens against the monthly limit, searched by name and
// filtered by position; a numbered table with page buttons on desktop-size windows, cards
// that load more while scrolling otherwise. Embedded in the settings pane it has no app bar.
class TokenUsagePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int filterBarWidth = 429;
    static constexpr int loadMoreDistance = 320;

    TokenUsagePage(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);
    ~TokenUsagePage() override;

    bool isDesktopLayout() const { return desktop_; }
    ReusableTable* table() const;
    CommonPaginationBar* pagination() const { return pagination_; }
    CommonTextField* searchField() const { return search_; }
    PositionTypeahead* positionFilter() const { return position_; }
    // The mobile list's scroll area, null on desktop.
    QScrollArea* roster() const { return roster_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildBody();
    QWidget* buildFilterBar();
    void apply(const TokenUsageListState& state);
    void showContent(QWidget* content);
    void showDesktop(const TokenUsageListState& state);
    void showMobile(const TokenUsageListState& state);
    void openMember(const MemberTokenUsage& member);
    void maybeLoadMore();

    ProviderContainer& container_;
    bool embedded_;
    bool desktop_ = false;
    ProviderSubscription list_;
    QWidget* body_ = nullptr;
    QVBoxLayout* listArea_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<CommonTextField> search_;
    QPointer<PositionTypeahead> position_;
    QPointer<CommonPaginationBar> pagination_;
    QPointer<QScrollArea> roster_;
    QPointer<QVBoxLayout> cards_;
    QPointer<QWidget> footer_;
    QList<MemberTokenUsage> shown_;
    int shownGeneration_ = -1;
    int shownCards_ = 0;
};
