#pragma once

#include "features/ai_api/presentation/ai_behavior_providers.h"
#include "framework/state/provider_subscription.h"

#include <QWidget>

#include <memory>

class AiBehaviorItemDelegate;
class AiBehaviorListModel;
class CommonSearchField;
class PermissionWidgetRef;
class ProviderContainer;
class QLabel;
class QListView;
class QStackedWidget;

// The AI behaviour manager: the active and the deactivated behaviours page by page, a local
// search over the loaded names (it never asks the server), and the create and edit sheets.
// `embedded` gives it its own top bar (inside the settings pane); otherwise the mobile page
// around it holds the bar and the search field shows only while opened there.
class AiBehaviorManagerView : public QWidget {
    Q_OBJECT
public:
    AiBehaviorManagerView(ProviderContainer& container, bool embedded, QWidget* parent = nullptr);
    ~AiBehaviorManagerView() override;

    CommonSearchField* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    AiBehaviorListModel* model() const { return model_; }
    AiBehaviorItemDelegate* delegate() const { return delegate_; }
    QWidget* activeTab() const { return activeTab_; }
    QWidget* inactiveTab() const { return inactiveTab_; }
    // The "Create AI Behavior" button of the desktop bar and the icon button of narrow bars.
    QWidget* createButton() const { return createButton_; }
    QWidget* createIconButton() const { return createIconButton_; }
    // The message of the no-data view when shown, else empty.
    QString shownEmptyMessage() const;
    bool showsFooterLoader() const;
    bool showsFooterError() const;
    QWidget* footerRetry() const;
    bool showsListError() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildTopBar();
    void applyLayout();
    void retranslate();
    void followStatus(bool active);
    void onList(const AsyncValue<AiBehaviorsState>& value);
    void onQuery(const QString& query);
    void refreshBody();
    void scheduleLoadMore();
    void openCreate();
    AiBehaviorsNotifier& listNotifier() const;

    ProviderContainer& container_;
    bool embedded_;
    bool active_ = true;
    AsyncValue<AiBehaviorsState> value_;
    ProviderSubscription listSubscription_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    QLabel* title_ = nullptr;
    QWidget* desktopBar_ = nullptr;
    QWidget* narrowBar_ = nullptr;
    QWidget* searchRow_ = nullptr;
    CommonSearchField* search_ = nullptr;
    QWidget* createButton_ = nullptr;
    QWidget* createIconButton_ = nullptr;
    QWidget* activeTab_ = nullptr;
    QWidget* inactiveTab_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QWidget* listPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QString emptyMessage_;
    QListView* list_ = nullptr;
    AiBehaviorListModel* model_ = nullptr;
    AiBehaviorItemDelegate* delegate_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* footerLoader_ = nullptr;
    QWidget* footerError_ = nullptr;
    bool loadMoreQueued_ = false;
    // The bar laid out last: 1 desktop, 0 narrow, -1 none yet.
    int barMode_ = -1;
};
