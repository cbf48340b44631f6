#pragma once

#include "framework/state/provider_subscription.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class BalanceAmountLabel;
class ElidedLabel;
class CommonPopupMenu;
class CommonSearchField;
class InkIconButton;
class PaginatedListView;
class ProviderContainer;
class QLabel;
class QStackedWidget;

namespace ask {

class LlmSessionRowsModel;
class SidebarBalanceBar;

// The personal chat's history sidebar on desktop sizes: the provider's token balance,
// search, "New Chat", "Clear Session", and the provider's sessions, paged, with a menu per
// row. Folds to a 48 px strip; takes no width below desktop size or without a provider.
class LlmChatHistorySidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExpandedWidth = 309;
    static constexpr int kCollapsedWidth = 48;
    static constexpr int kLoadMoreThreshold = 200;
    static constexpr int kRowHeight = 40;

    explicit LlmChatHistorySidebar(ProviderContainer& container, QWidget* parent = nullptr);
    ~LlmChatHistorySidebar() override;

    // Called after a tapped session has loaded and the page is still there (the chat jumps
    // to its newest message).
    void setOnSessionOpened(std::function<void()> onOpened);

    // What is shown.
    bool takesSpace() const { return width_ > 0; }
    bool isCollapsed() const { return width_ == kCollapsedWidth; }
    CommonSearchField* searchField() const { return search_; }
    QWidget* newChatAction() const { return newChat_; }
    QWidget* clearSessionPill() const { return clearPill_; }
    // The pill's tap target.
    QWidget* clearSessionButton() const { return clearPillButton_; }
    InkIconButton* collapseButton() const { return collapse_; }
    InkIconButton* expandButton() const { return expand_; }
    BalanceAmountLabel* balanceLabel() const { return balance_; }
    SidebarBalanceBar* balanceBar() const { return bar_; }
    PaginatedListView* list() const { return list_; }
    // The body's text ("No chats yet", "No matching chats", an error), empty otherwise.
    QString bodyMessage() const;
    bool showsBodyLoader() const;
    QStringList shownSessionIds() const;
    // The row's rectangle in the list's viewport (empty when not listed).
    QRect rowRect(const QString& sessionId) const;

    // As a tap on the row or on its menu button does.
    void tapRow(const QString& sessionId);
    CommonPopupMenu* openRowMenu(const QString& sessionId);
    CommonPopupMenu* rowMenu() const { return menu_; }
    // A chosen entry of the row menu.
    void handleChatAction(const QString& action, const QString& sessionId);
    static QString actionLabel(const QWidget* context, const QString& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchWindow();
    void providerChanged();
    void refresh();
    void refreshBalance();
    void retranslate();
    void rowClicked(const QPoint& viewportPos);

    ProviderContainer& container_;
    std::optional<QString> providerKey_;
    ProviderSubscription historiesSub_;
    QPointer<QWidget> watchedWindow_;
    std::function<void()> onOpened_;
    int width_ = -1;

    QWidget* expanded_ = nullptr;
    QWidget* strip_ = nullptr;
    InkIconButton* expand_ = nullptr;
    InkIconButton* collapse_ = nullptr;
    CommonSearchField* search_ = nullptr;
    ElidedLabel* balanceTitle_ = nullptr;
    BalanceAmountLabel* balance_ = nullptr;
    SidebarBalanceBar* bar_ = nullptr;
    QWidget* newChat_ = nullptr;
    QLabel* newChatLabel_ = nullptr;
    QWidget* clearPill_ = nullptr;
    QWidget* clearPillButton_ = nullptr;
    QLabel* clearPillLabel_ = nullptr;
    QLabel* heading_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* bodyLoader_ = nullptr;
    QLabel* bodyText_ = nullptr;
    PaginatedListView* list_ = nullptr;
    LlmSessionRowsModel* model_ = nullptr;
    QPointer<CommonPopupMenu> menu_;
};

// The 2 px bar under the balance: a full gradient without a quota, else used / quota.
class SidebarBalanceBar : public QWidget {
    Q_OBJECT
public:
    explicit SidebarBalanceBar(QWidget* parent = nullptr);
    // None: the full gradient.
    void setProgress(std::optional<double> progress);
    const std::optional<double>& progress() const { return progress_; }
    // used / quota within 0..1 (0 for a quota of 0); none without a quota.
    static std::optional<double> progressFor(std::optional<qint64> quota, qint64 used);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> progress_;
};

} // namespace ask
