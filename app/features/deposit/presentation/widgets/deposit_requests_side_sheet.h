#pragma once

#include "features/deposit/domain/entities/deposit_request.h"
#include "features/deposit/domain/entities/paginated_deposits.h"

#include <QCoroFwd>
#include <QWidget>

class AsyncValueWidget;
class CommonTabBar;
class ProviderContainer;
class TabController;

// "Top-up Requests": a tab per status over a page of request cards and, beyond one page,
// the pagination bar. A new status starts at page 1; the query goes with the sheet, so the
// next opening starts on "Pending".
class DepositRequestsSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit DepositRequestsSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~DepositRequestsSideSheet() override;

    static QCoro::Task<void> open(QWidget* context, ProviderContainer& container);

    TabController* tabs() const { return tabs_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    AsyncValueWidget* body() const { return body_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onTabChanged(int index);
    QWidget* buildPage(const PaginatedDepositRequests& page);
    QWidget* buildCard(const DepositRequest& request);
    void retranslate();

    ProviderContainer& container_;
    TabController* tabs_;
    CommonTabBar* tabBar_;
    AsyncValueWidget* body_;
};
