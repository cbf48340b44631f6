/*
 * Builds the widgets once, then redraws them from the notification list notifier's state. The
 * constructor registers listeners for that state, for connectivity and for the filter. The first
 * show event queues one bootstrap, which loads the list and then subscribes to the socket once its
 * connection attempt has ended. State changes pass through onState, which picks the body to show,
 * refreshes the tab row and toasts new errors. Taps and retries call the notifier, and its changed
 * state comes back by the same path.
 */
#include "features/notification/presentation/pages/notification_list_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_state_view.h"
#include "core/network/connectivity_providers.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notification/presentation/providers/notification_filter_notifier.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/notification/presentation/utils/notification_router.h"
#include "features/notification/presentation/widgets/notification_filter_dropdown.h"
#include "features/notification/presentation/widgets/notification_list_view.h"
#include "features/notification/presentation/widgets/notification_setting_icon.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notification_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tab indexes are also cast to NotificationListView::Filter, so the tab order, the label order in
// retranslate() and that enum's values must agree.
constexpr int kUnreadTab = 0;
constexpr int kReadTab = 1;
constexpr char kEmptyIcon[] = "assets/svgs/nav/notification_icon.svg";
constexpr char kCheckBadgeIcon[] = "assets/svgs/check_badge_icon.svg";

// Started and left to run: the notifier guards its own lifetime.
void runPageTask(QCoro::Task<void> task) {
    // A QCoro task starts running when its function is called, and dropping the Task object does
    // not cancel it, so letting `task` go out of scope leaves the work going.
    Q_UNUSED(task);
}

} // namespace

NotificationListPage::NotificationListPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("notificationListPage"));
    // Set before applySize() runs below, which branches on it; resizeEvent() later compares
    // against it to notice a change of layout.
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    bar_ = new CommonAppBar(QString(), this);
    bar_->setObjectName(QStringLiteral("notificationListBar"));
    bar_->setContainer(&container_);
    bar_->setIsMainTab(true);
    bar_->setActions({new NotificationSettingIcon(container_, bar_)});
    column->addWidget(bar_);

    // The count of 3 matches the loops over tabs and the size of the three per-tab arrays; change
    // them together.
    tabs_ = new TabController(3, kUnreadTab, this);
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("notificationTabRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(10, 6, 10, 6);
    rowLayout->setSpacing(10);
    // The labels start empty and are filled by retranslate(), so that construction and a language
    // change share one path.
    tabBar_ = new CommonTabBar(tabs_, {}, CommonTabBarOptions{}, row);
    rowLayout->addWidget(tabBar_, 1);
    filter_ = new NotificationFilterDropdown(container_, row);
    rowLayout->addWidget(filter_);
    markAll_ = new CommonButton(QString(), row);
    markAll_->setObjectName(QStringLiteral("notificationMarkAllRead"));
    // The button hands over `done`, which is called only after markAllAsRead() has finished.
    markAll_->setOnPressedDeferred([this](std::function<void()> done) {
        // The lambda captures nothing and takes what it needs as parameters: those are kept in the
        // coroutine's frame, while captures would vanish with this temporary lambda at the first
        // suspension.
        [](ProviderContainer& c, std::function<void()> finish) -> QCoro::Task<void> {
            co_await c.read(notificationListProvider).markAllAsRead();
            finish();
        }(container_, std::move(done));
    });
    markAll_->hide();
    rowLayout->addWidget(markAll_);
    column->addWidget(row);

    body_ = new QStackedWidget(this);
    loading_ = AppLoadingIndicator::centered(35, body_);
    disconnected_ = new DisconnectedView(
        [this] { runPageTask(container_.read(notificationListProvider).load()); }, false, body_);
    tabPages_ = new QStackedWidget(body_);
    // Each tab gets its own stack of an empty view and a list, so one tab can show its empty view
    // while another shows rows.
    for (int tab = 0; tab < 3; ++tab) {
        auto* stack = new QStackedWidget(tabPages_);
        auto* empty = new EmptyStateView(QString::fromLatin1(kEmptyIcon), QString(), QString(),
                                         EmptyStateStyle{}, stack);
        auto* list = new NotificationListView(NotificationListView::Filter(tab), stack);
        list->setObjectName(QStringLiteral("notificationList%1").arg(tab));
        list->setOnTap([this](const NotificationItem& item) { onTap(item); });
        list->setOnMarkRead([this](const NotificationItem& item) { onMarkRead(item); });
        list->setOnRetry(
            [this] { runPageTask(container_.read(notificationListProvider).retryLoadMore()); });
        list->setOnNearEnd(
            [this] { runPageTask(container_.read(notificationListProvider).loadMore()); });
        stack->addWidget(empty);
        stack->addWidget(list);
        tabPages_->addWidget(stack);
        tabStacks_[tab] = stack;
        lists_[tab] = list;
        empties_[tab] = empty;
    }
    body_->addWidget(loading_);
    body_->addWidget(disconnected_);
    body_->addWidget(tabPages_);
    column->addWidget(body_, 1);

    // A tab change swaps the visible page and re-evaluates the button for marking all read; the
    // lists already hold their items and are not filled again.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        tabPages_->setCurrentIndex(index);
        updateTabRow(container_.read(notificationListProvider).state());
    });
    container_.listen(notificationListProvider, this,
                      [this](const NotificationListState& state) { onState(state); });
    // Back online while the disconnected view shows: its retry, without waiting for a tap. A
    // load already running may have been sent while the device still counted as offline: the
    // retry then follows it.
    container_.listen(checkHasInternetProvider, this, [this](const std::optional<bool>& online) {
        const NotificationListState& state = container_.read(notificationListProvider).state();
        if (online != true) {
            return;
        }
        if (state.isLoading) {
            // Only noted here; onState() decides about the retry when the running load ends.
            retryWhenLoaded_ = true;
        } else if (isDisconnectedWithNoItems(state)) {
            runPageTask(container_.read(notificationListProvider).load());
        }
    });
    // The empty view's subtitle depends on whether a filter is set, so a filter change has to
    // redraw the body even if the list state stays the same.
    container_.listen(notificationFilterProvider, this,
                      [this] { showBody(container_.read(notificationListProvider).state()); });
    retranslate();
    applySize();
    const NotificationListState& state = container_.read(notificationListProvider).state();
    // An error already in the state when the page is made counts as reported, so reportError()
    // does not toast it again.
    lastError_ = state.error;
    showBody(state);
    updateTabRow(state);
}

NotificationListPage::~NotificationListPage() = default;

// All three conditions matter: a connection error with items still loaded leaves the lists in
// place and is toasted instead, and any other error with no items leads to the empty views.
bool NotificationListPage::isDisconnectedWithNoItems(const NotificationListState& state) {
    return state.error && state.items.isEmpty() && DisconnectedView::matches(*state.error);
}

QString NotificationListPage::shownBody() const {
    if (body_->currentWidget() == loading_) {
        return QStringLiteral("loading");
    }
    return body_->currentWidget() == disconnected_ ? QStringLiteral("disconnected")
                                                   : QStringLiteral("tabs");
}

// `tab` must be 0 to 2; at() throws std::out_of_range for anything else.
bool NotificationListPage::showsEmpty(int tab) const {
    return tabStacks_.at(tab)->currentWidget() == empties_.at(tab);
}

void NotificationListPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again each time the page is hidden and reshown; the flag keeps the
    // bootstrap to one run per page.
    if (!bootstrapScheduled_) {
        bootstrapScheduled_ = true;
        // After the first frame: the page shows before its first page is asked for.
        QTimer::singleShot(0, this, [this] { bootstrap(); });
    }
}

QCoro::Task<void> NotificationListPage::bootstrap() {
    QPointer<NotificationListPage> self(this);
    ProviderContainer& container = container_;
    co_await container.read(notificationListProvider).load();
    // The page may have been destroyed while the load was awaited, so no member may be touched
    // before this check.
    if (!self) {
        co_return;
    }
    subscribeWhenConnected();
}

// Checks the connection state and either subscribes now or waits for one change and checks again.
// If a new attempt is already running at that second check, it simply waits once more.
void NotificationListPage::subscribeWhenConnected() {
    // Waits for the socket's connection attempt, whichever way it ended.
    if (container_.read(reverbConnectionProvider).state().isLoading()) {
        // Shared with the listener so that it acts once: the first value that is not loading
        // clears the flag, and later values are ignored instead of starting a second subscription.
        auto waiting = std::make_shared<bool>(true);
        container_.listen(reverbConnectionProvider, this,
                          [this, waiting](const AsyncValue<bool>& value) {
                              if (value.isLoading() || !*waiting) {
                                  return;
                              }
                              *waiting = false;
                              // Runs from the event loop, after the provider has finished
                              // notifying its listeners.
                              QTimer::singleShot(0, this, [this] { subscribeWhenConnected(); });
                          });
        return;
    }
    const QString userId = container_.read(sessionProvider).state().userId();
    QPointer<NotificationListPage> self(this);
    // The page travels as a QPointer because the subscription can outlast it; the flag below is
    // set only if the page still exists, and also after a failed attempt.
    [](ProviderContainer& c, QString user,
       QPointer<NotificationListPage> page) -> QCoro::Task<void> {
        try {
            co_await c.read(notificationListProvider)
                .subscribeToSocket(c.read(reverbServiceProvider), user);
        } catch (...) {
            // A failed subscription is the socket bootstrap's to show.
        }
        if (page) {
            page->bootstrapDone_ = true;
        }
    }(container_, userId, self);
}

void NotificationListPage::onState(const NotificationListState& state) {
    // Cleared before the other checks, so one return to online leads to at most one retry here. If
    // the load ended with items, or the device is offline again, the flag is dropped and nothing
    // is sent.
    if (retryWhenLoaded_ && !state.isLoading) {
        retryWhenLoaded_ = false;
        if (isDisconnectedWithNoItems(state) &&
            container_.read(checkHasInternetProvider).state() == true) {
            // After this change has been shown: the notifier is still ending its load.
            QTimer::singleShot(
                0, this, [this] { runPageTask(container_.read(notificationListProvider).load()); });
        }
    }
    showBody(state);
    updateTabRow(state);
    reportError(state);
}

// Compares with the last error seen, so state changes that carry the same error toast it once.
// When the error clears, lastError_ becomes empty too, and the same text can be toasted again
// later. A connection error with no items is left to the disconnected view.
void NotificationListPage::reportError(const NotificationListState& state) {
    if (state.error == lastError_) {
        return;
    }
    lastError_ = state.error;
    if (state.error && !state.error->isEmpty() && !isDisconnectedWithNoItems(state)) {
        AppToast::show(*state.error, AppToast::Options{.isError = true});
    }
}

// The order of the checks decides what shows. Loading takes the body only while there are no
// items, so reloading a filled list keeps its rows visible. After that comes the disconnected
// view, and everything else falls through to the tabs.
void NotificationListPage::showBody(const NotificationListState& state) {
    if (state.isLoading && state.items.isEmpty()) {
        body_->setCurrentWidget(loading_);
        return;
    }
    if (isDisconnectedWithNoItems(state)) {
        body_->setCurrentWidget(disconnected_);
        return;
    }
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    const bool filtered = !container_.read(notificationFilterProvider).state().isEmpty();
    // The subtitle appears only when nothing is loaded, no filter is set and there is no error.
    // With 5 unread items loaded, the Read tab shows the title alone.
    const QString subtitle = state.items.isEmpty() && !filtered && !state.error
                                 ? texts.noti_empty_subtitle()
                                 : QString();
    // A failed page wins over a running one, so the footer shows the failure if both are set.
    const NotificationListView::Footer footer =
        state.loadMoreError   ? NotificationListView::Footer::failed
        : state.isLoadingMore ? NotificationListView::Footer::loading
                              : NotificationListView::Footer::none;
    // Taken once, so all three lists are built against the same moment even if midnight passes
    // during the loop.
    const QDateTime now = QDateTime::currentDateTime();
    for (int tab = 0; tab < 3; ++tab) {
        empties_[tab]->setTexts(texts.noti_empty_title(), subtitle);
        // Every tab is given all the items and narrows them by its own filter. This has to come
        // before rowCount() is read below, which picks the list or the empty view.
        lists_[tab]->setItems(state.items, now);
        lists_[tab]->setFooter(footer, state.loadMoreError.value_or(QString()));
        tabStacks_[tab]->setCurrentWidget(lists_[tab]->rowCount() == 0
                                              ? static_cast<QWidget*>(empties_[tab])
                                              : static_cast<QWidget*>(lists_[tab]));
    }
    tabPages_->setCurrentIndex(tabs_->index());
    body_->setCurrentWidget(tabPages_);
}

// Looks at the loaded items only. With one unread item the button shows on tabs 0 and 2 but not on
// tab 1; with none it is hidden everywhere.
void NotificationListPage::updateTabRow(const NotificationListState& state) {
    bool anyUnread = false;
    for (const NotificationItem& item : state.items) {
        if (!item.isRead) {
            anyUnread = true;
            break;
        }
    }
    markAll_->setVisible(anyUnread && tabs_->index() != kReadTab);
    markAll_->setIsLoading(state.isMarkingAllRead);
}

// Marking read is started but not awaited, so opening the item does not wait for the server.
void NotificationListPage::onTap(const NotificationItem& item) {
    runPageTask(container_.read(notificationListProvider).markAsRead(item.id));
    NotificationRouter::open(this, item, container_);
}

void NotificationListPage::onMarkRead(const NotificationItem& item) {
    runPageTask(container_.read(notificationListProvider).markAsRead(item.id));
}

// Lays out the row for the current value of desktop_. It also runs on a language change, because
// the button's label is built into its child widget and is replaced by making a new child.
void NotificationListPage::applySize() {
    const AppSemanticColors& colors = appColors(this);
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    markAll_->setBgColor(colors.accent);
    markAll_->setTextColor(Qt::white);
    markAll_->setBorderRadius(CornerRadii::all(5));
    markAll_->setAccessibleName(texts.noti_mark_all_read());
    if (desktop_) {
        // The label, then the check badge.
        auto* content = new QWidget;
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(8);
        auto* label = new ElidedLabel(texts.noti_mark_all_read(), content);
        label->setFullTextTooltip(false);
        label->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: 600;"));
        layout->addWidget(label, 1);
        layout->addWidget(new CommonSvg(QString::fromLatin1(kCheckBadgeIcon), 20, 20, Qt::white));
        markAll_->setText(QString());
        markAll_->setChild(content);
        markAll_->setButtonWidth(kMarkAllWidth);
        markAll_->setButtonHeight(kMarkAllHeight);
        markAll_->setFixedSize(kMarkAllWidth, kMarkAllHeight);
        // Undoes the fixed height that the mobile branch sets, which would otherwise stay after
        // the window grows.
        tabBar_->setMinimumHeight(0);
        tabBar_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // On mobile the button is a 46 by 46 square with the badge alone; its accessible name, set
        // above, still carries the text.
        markAll_->setText(QString());
        markAll_->setChild(new CommonSvg(QString::fromLatin1(kCheckBadgeIcon), 20, 20, Qt::white));
        markAll_->setButtonWidth(kMobileRowHeight);
        markAll_->setButtonHeight(kMobileRowHeight);
        markAll_->setFixedSize(kMobileRowHeight, kMobileRowHeight);
        tabBar_->setFixedHeight(kMobileRowHeight);
    }
    filter_->setCompact(!desktop_);
}

void NotificationListPage::retranslate() {
    const NotificationTexts& texts = AppLocalizations::orEnglish(this).notificationTexts();
    bar_->setTitle(AppLocalizations::orEnglish(this).shellTexts().tab_notifications());
    tabBar_->setLabels({texts.noti_tab_unread(), texts.noti_tab_read(), texts.noti_tab_all()});
}

void NotificationListPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // The row is rebuilt only when the size class flips, not on every resize step.
    if (desktop != desktop_) {
        desktop_ = desktop;
        applySize();
    }
}

void NotificationListPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The button's label and the empty views' texts are not covered by retranslate(), so these
        // two calls renew them.
        applySize();
        showBody(container_.read(notificationListProvider).state());
    }
    QWidget::changeEvent(event);
}
