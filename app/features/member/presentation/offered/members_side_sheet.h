#pragma once

#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CommonInkWell;
class CommonSearchField;
class CommonTabBar;
class ProviderContainer;
class QStackedWidget;
class TabController;

// The members of a group conversation and their management: a search shared by five tabs
// (members, adding company members, adding bots, banned members, pending invitations). The
// sheet holds the search state open for as long as it shows; each tab page is built the first
// time it is chosen.
class MembersSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 420;

    MembersSideSheet(ProviderContainer& container, QString slug, bool isExternalEnabled,
                     QWidget* parent = nullptr);
    ~MembersSideSheet() override;

    // Opens from the right (420 wide on desktop sizes, the window's width otherwise) and
    // completes when the sheet closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, QString slug,
                                  bool isExternalEnabled);

    CommonSearchField* searchField() const { return search_; }
    CommonTabBar* tabBar() const { return tabBar_; }
    TabController* tabController() const { return controller_; }
    CommonInkWell* closeButton() const { return close_; }
    // The page of tab `index`, built on demand.
    QWidget* page(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QWidget* buildPage(int index);
    void closeSheet();

    ProviderContainer& container_;
    QString slug_;
    bool isExternalEnabled_;
    ProviderSubscription searchHold_;
    TabController* controller_ = nullptr;
    CommonTabBar* tabBar_ = nullptr;
    CommonSearchField* search_ = nullptr;
    CommonInkWell* close_ = nullptr;
    class QLabel* title_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<QWidget*> built_;
};
