/*
 * Hosts the signed-in shell: it keeps the session's providers watched, builds a wide or a narrow
 * layout around one stack of section pages, and moves focus, back actions and shared content
 * through it. The constructor only subscribes; the widgets appear at the first resize or show,
 * through buildLayout(). From then on the selected-tab provider drives the display: whatever
 * selects a tab changes that provider, and its listener calls showSelectedTab(), which creates
 * pages on demand and discards some on leaving. Crossing the width limit replaces everything
 * around the pages but carries the pages over.
 */
#include "shared/main_layout/main_layout.h"

#include "features/conversation/presentation/pages/chat_report_providers.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/scaffold/app_zoom_drawer.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/scaffold/zoom_drawer_controller_provider.h"
#include "core/deep_link/deep_link_providers.h"
#include "core/network/connectivity_providers.h"
#include "core/push/local_push_source.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/account_socket_providers.h"
#include "core/socket/families/active_now_socket_provider.h"
#include "core/socket/families/cached_list_socket_providers.h"
#include "core/socket/families/call_socket_provider.h"
#include "core/socket/families/collection_socket_provider.h"
#include "core/socket/families/company_list_socket_provider.h"
#include "core/socket/families/conversation_list_socket_provider.h"
#include "core/socket/reverb_providers.h"
#include "features/announcement/presentation/pages/announcement_page.h"
#include "features/ask/presentation/pages/ask_page.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_tone_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/call_window_host.h"
#include "features/call/presentation/widgets/phone_call_page.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/contact_book/presentation/pages/contact_book_page.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/event_calendar/presentation/pages/event_calendar_page.h"
#include "features/meeting_minute/presentation/pages/meeting_minute_calendar_page.h"
#include "features/notes/presentation/pages/notes_page.h"
#include "features/notification/presentation/pages/notification_list_page.h"
#include "features/notification/presentation/providers/notification_providers.h"
#include "features/settings/presentation/pages/settings_page.h"
#include "features/todo/presentation/pages/todo_list_page.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/main_layout/live_updates_offline_banner.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/main_layout/section_placeholder_page.h"
#include "shared/main_layout/section_stack.h"
#include "shared/sidebar/main_sidebar.h"
#include "shared/sidebar/navigation_item.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Watching only keeps a provider alive; its value is not used here.
template <class P>
void keepWatching(ProviderContainer& container, const P& provider, QObject* context) {
    // The context object bounds the watch: deleting it ends the subscription, which is how
    // refreshFamilies() and a layout rebuild drop theirs.
    container.listen(provider, context, [] {});
}

// The section area's background.
class SectionArea : public SectionStack {
public:
    using SectionStack::SectionStack;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surfaceContainerLow());
    }
};

} // namespace

MainLayout::MainLayout(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("mainLayout"));
    // Not a Tab stop of its own: the keys of its controls reach it anyway.
    setFocusPolicy(Qt::NoFocus);
    // The socket's first attempt waits for this shell's first frame (paintEvent).
    if (!container_.exists(reverbConnectionProvider)) {
        // Must come before keepSessionMachineryAlive(), whose first watch is on the connection
        // provider. If that provider already exists, no hold is set and paintEvent() has nothing
        // to release.
        container_.read(reverbFirstConnectHeldProvider).set(true);
        holdsFirstConnect_ = true;
    }
    keepSessionMachineryAlive();
    // This can run before any layout exists; showSelectedTab() then returns at once, and
    // buildLayout() calls it again when the pages are there.
    container_.listen(selectedTabProvider, this, [this] { showSelectedTab(); });
    container_.listen(phoneSectionRequestsProvider, this,
                      [this] { container_.read(selectedTabProvider).select(AppTab::phoneCall); });
    // The sections are built once the shell is placed and sized (its first resize or show):
    // built here, unplaced, they would be built for a guessed width and every widget restyled
    // at each move into the window.
}

MainLayout::~MainLayout() = default;

void MainLayout::keepSessionMachineryAlive() {
    keepWatching(container_, reverbConnectionProvider, this);
    container_.listen(sipPhoneProvider, this, [this] {
        const std::optional<CallPermissionRefusal> refusal =
            container_.read(sipPhoneProvider).state().refusal;
        // Showing the refusal clears it in this same provider, which may run the callback again;
        // an empty refusal must therefore do nothing.
        if (refusal) {
            showPermissionRefusal(*refusal);
        }
    });
    keepWatching(container_, callToneProvider, this);
    keepWatching(container_, internetMonitorProvider, this);
    keepWatching(container_, reverbReconnectProvider, this);
    keepWatching(container_, companyListRecoveryProvider, this);
    keepWatching(container_, conversationReconnectResyncProvider, this);
    keepWatching(container_, conversationSocketCheckProvider, this);
    keepWatching(container_, collectionSocketCheckProvider, this);
    keepWatching(container_, noteSocketCheckProvider, this);
    keepWatching(container_, coreMemorySocketCheckProvider, this);
    keepWatching(container_, meetingMinuteSocketCheckProvider, this);
    keepWatching(container_, memberSocketCheckProvider, this);
    keepWatching(container_, messageReconnectResyncProvider, this);
    keepWatching(container_, notificationSocketBootstrapProvider, this);
    keepWatching(container_, localPushSourceProvider, this);
    keepWatching(container_, appIconBadgeProvider, this);
    keepWatching(container_, deepLinkListenerProvider, this);
    keepWatching(container_, shareIntentListenerProvider, this);
    container_.listen(incomingSharePayloadProvider, this, [this] {
        auto& incoming = container_.read(incomingSharePayloadProvider);
        // A copy, not a reference: the state is emptied below while the payload is still needed.
        // Emptying it may run this listener again, and the null check ends that second run.
        const std::optional<SharePayload> payload = incoming.state();
        if (!payload) {
            return;
        }
        // Consumed once: cleared before the picker opens.
        incoming.set(std::nullopt);
        routeShare(*payload);
    });
    container_.listen(sessionProvider, this, [this] { refreshFamilies(); });
    container_.listen(isWazoConfiguredProvider, this, [this] { refreshFamilies(); });
    // Covers a user who is already signed in when the shell is created. Repeated calls are
    // harmless, since the function compares the wanted state with what it already watches.
    refreshFamilies();
}

// Brings the socket watches in line with the current user and the call configuration. The first
// half replaces the whole set when the user id changes; the second half adds or removes the call
// watch alone, so a configuration change leaves the other families untouched.
void MainLayout::refreshFamilies() {
    const QString userId = container_.read(sessionProvider).state().userId();
    // The null test lets the first call through even when nobody is signed in and the id equals
    // the initial empty familyUserId_.
    if (userId != familyUserId_ || !familySubscriptions_) {
        // Families keep running until the session resets; only the watch moves.
        delete familySubscriptions_;
        // The call family is keyed by user id as well, so its watch goes with the old user.
        // Clearing the flag makes the second half subscribe again under the new id, if calls are
        // configured.
        delete callSubscription_;
        callSubscription_ = nullptr;
        callFamilyWatched_ = false;
        familySubscriptions_ = new QObject(this);
        familyUserId_ = userId;
        if (!userId.isEmpty()) {
            for (const UserChannelSocketFamily* family :
                 {&rolePermissionSocketProvider, &userProfileSocketProvider,
                  &conversationListSocketProvider, &collectionSocketProvider, &noteSocketProvider,
                  &meetingMinuteSocketProvider, &memberSocketProvider, &activeNowSocketProvider,
                  &googleCalendarSocketProvider, &companyListSocketProvider}) {
                keepWatching(container_, (*family)(userId), familySubscriptions_);
            }
        }
    }
    const bool pbx = !userId.isEmpty() && container_.read(isWazoConfiguredProvider);
    // The flag turns a condition into a transition: with calls configured, the first pass
    // subscribes and later passes do nothing. The removal branch is reached when the configuration
    // goes away for the same user, because a sign-out has already cleared the flag above.
    if (pbx && !callFamilyWatched_) {
        callSubscription_ = new QObject(this);
        keepWatching(container_, callSocketProvider(userId), callSubscription_);
        callFamilyWatched_ = true;
    } else if (!pbx && callFamilyWatched_) {
        delete callSubscription_;
        callSubscription_ = nullptr;
        callFamilyWatched_ = false;
    }
}

// Runs on every resize, so it returns early unless the width has crossed between wide and narrow.
// A real rebuild has a fixed order: rescue the pages, delete the old shell, build the new one,
// then select the tab and place the focus.
void MainLayout::buildLayout() {
    const bool wide = ScreenSizeUtil::isDesktopWidth(width());
    if (built_ && wide == wide_) {
        return;
    }
    built_ = true;
    wide_ = wide;
    // Pages survive the switch between the two layouts; the selected tab is kept.
    QList<QWidget*> keptPages;
    // The pages sit inside the tree that host_ owns and would be deleted with it. removeWidget()
    // leaves the parent in place, so setParent(nullptr) is what actually detaches them. Removing
    // index 0 until the stack is empty avoids skipping entries as they shift.
    if (pages_) {
        while (pages_->count() > 0) {
            QWidget* page = pages_->widget(0);
            pages_->removeWidget(page);
            page->setParent(nullptr);
            keptPages.append(page);
        }
    }
    delete host_;
    // These pointed into the tree just deleted. They also tell the layouts apart later: drawer_
    // and appBar_ stay null in the wide layout, and showSelectedTab() and handleMobileBack() test
    // them for that.
    sidebar_ = nullptr;
    drawer_ = nullptr;
    appBar_ = nullptr;

    pages_ = new SectionArea;
    pages_->setObjectName(QStringLiteral("sectionArea"));
    // The stack index carries no meaning; pageByTab_ finds a page by its pointer, so only
    // membership has to be restored.
    for (QWidget* page : keptPages) {
        pages_->addWidget(page);
    }
    auto* banner = new LiveUpdatesOfflineBanner(container_, pages_);

    QWidget* shell = nullptr;
    if (wide) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(0);
        sidebar_ = new MainSidebar(container_, MainSidebar::Form::desktop, row);
        rowLayout->addWidget(sidebar_, 0, Qt::AlignTop | Qt::AlignLeft);
        sidebar_->setMinimumHeight(0);
        sidebar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // The empty alignment replaces the top-left one given to addWidget(). An aligned item
        // keeps its preferred size, while an unaligned one fills its cell, so the sidebar takes
        // the full height of the row.
        rowLayout->setAlignment(sidebar_, Qt::Alignment());
        rowLayout->addWidget(banner, 1);
        shell = new CommonScaffold(row);
    } else {
        auto* scaffold = new CommonScaffold(banner);
        appBar_ = new CommonAppBar;
        appBar_->setIsMainTab(true);
        appBar_->setContainer(&container_);
        scaffold->setAppBar(appBar_);
        sidebar_ = new MainSidebar(container_, MainSidebar::Form::drawer);
        drawer_ = new AppZoomDrawer(sidebar_, scaffold);
        drawer_->setObjectName(QStringLiteral("mainDrawer"));
        drawer_->setSlideFraction(0.78);
        drawer_->setSlideDuration(280);
        drawer_->setController(container_.read(zoomDrawerControllerProvider));
        // The bell of the narrow pages shows the count from the first frame.
        keepWatching(container_, notificationUnreadSeedProvider, drawer_);
        shell = drawer_;
    }
    // No layout manages host_, so its geometry is set by hand here and in resizeEvent(). The
    // explicit show() is needed because a child added to an already visible parent stays hidden.
    host_ = new CallWindowHost(container_, shell, this);
    host_->setGeometry(rect());
    host_->show();
    showSelectedTab();
    focusFirstStop();
}

// Gives the keyboard a starting point. In the wide layout that is the selected sidebar item; in
// the narrow one, or with no item selected, it is the first usable control of the current page.
void MainLayout::focusFirstStop() {
    if (!isVisible()) {
        return;
    }
    // A shown control of the shell (or of another window) keeps the focus; a fresh shell (the
    // sign-in form or the old session's shell gone) or a rebuilt layout starts at the first
    // stop in reading order.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->isVisible() && (isAncestorOf(focus) || focus->window() != window())) {
        return;
    }
    if (wide_ && sidebar_) {
        for (NavigationItem* item : sidebar_->items()) {
            if (item->isSelected()) {
                item->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    if (QWidget* page = pages_ ? pages_->currentWidget() : nullptr) {
        // The focus chain is a ring through the whole window, so the walk ends when it returns to
        // the page, and widgets outside the page have to be filtered out.
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisible()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
}

// Lists the Tab stops in reading order, sidebar first and then the remaining controls in
// focus-chain order. A widget with a focus proxy is left out because it passes its focus on to
// another widget.
QList<QWidget*> MainLayout::tabStops(QWidget* current) const {
    QList<QWidget*> sidebarStops;
    QList<QWidget*> rest;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy()) {
            continue;
        }
        // The focused widget is listed even if Tab cannot reach it, for example after a click;
        // focusNextPrevChild() needs its position to know where to go next.
        if (!(w->focusPolicy() & Qt::TabFocus) && w != current) {
            continue;
        }
        (sidebar_ && sidebar_->isAncestorOf(w) ? sidebarStops : rest).append(w);
    }
    // The sidebar is one column; widgets built later (the company pill) still read first.
    std::stable_sort(sidebarStops.begin(), sidebarStops.end(),
                     [this](const QWidget* a, const QWidget* b) {
                         // Positions are mapped to the sidebar because items may have different
                         // parents, whose local coordinates cannot be compared.
                         const QPoint pa = a->mapTo(sidebar_, QPoint(0, 0));
                         const QPoint pb = b->mapTo(sidebar_, QPoint(0, 0));
                         return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
                     });
    return sidebarStops + rest;
}

// Qt passes Tab and Backtab up through the parents, so key moves from controls inside the shell
// arrive here. The base implementation takes over when the focus is elsewhere, is not among the
// stops, or has no second stop to go to.
bool MainLayout::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) {
        return QWidget::focusNextPrevChild(next);
    }
    const QList<QWidget*> stops = tabStops(focus);
    const qsizetype at = stops.indexOf(focus);
    if (at < 0 || stops.size() < 2) {
        return QWidget::focusNextPrevChild(next);
    }
    // Wraps at both ends. With 5 stops, forward from 4 gives (4 + 1) % 5 = 0 and back from 0 gives
    // (0 + 4) % 5 = 4; adding size - 1 instead of subtracting 1 keeps the value from going
    // negative.
    const qsizetype to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MainLayout::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (holdsFirstConnect_) {
        // Cleared before scheduling, so later paints do not release the hold again. The timer is
        // tied to this widget and does not fire once it is destroyed.
        holdsFirstConnect_ = false;
        // On the next turn of the loop: this frame is drawn and flushed first.
        QTimer::singleShot(0, this,
                           [this] { container_.read(reverbFirstConnectHeldProvider).set(false); });
    }
}

void MainLayout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Usually the first resize has built the layout already, but focusFirstStop() did nothing then
    // because the shell was not visible. The call below is the one that places the focus.
    if (!built_) {
        buildLayout();
    }
    focusFirstStop();
}

// Returns the page of a tab, building it on first use or after it was discarded. It needs pages_
// to exist, which showSelectedTab() checks before calling.
QWidget* MainLayout::pageFor(AppTab tab) {
    // A reference to the slot, so the assignments below store the new page. The enum value is the
    // index, and the QPointer reads as null once its page has been deleted.
    QPointer<QWidget>& page = pageByTab_[int(tab)];
    if (!page) {
        // Built inside the section area: a page moved in after its build is restyled whole.
        if (tab == AppTab::chat) {
            page = container_.read(chatSectionPageFactoryProvider)(container_, pages_);
        } else if (tab == AppTab::phoneCall) {
            page = new PhoneCallPage(container_, pages_);
        } else if (tab == AppTab::todoList) {
            page = new TodoListPage(container_, pages_);
        } else if (tab == AppTab::ask) {
            page = new ask::AskPage(container_, pages_);
        } else if (tab == AppTab::meetingMinute) {
            page = new MeetingMinuteCalendarPage(container_, pages_);
        } else if (tab == AppTab::contactBook) {
            page = new ContactBookPage(container_, pages_);
        } else if (tab == AppTab::note) {
            page = new NotesPage(container_, pages_);
        } else if (tab == AppTab::eventCalendar) {
            page = new EventCalendarPage(container_, pages_);
        } else if (tab == AppTab::announcement) {
            page = new AnnouncementPage(container_, pages_);
        } else if (tab == AppTab::notifications) {
            page = new NotificationListPage(container_, pages_);
        } else if (tab == AppTab::settings) {
            page = new SettingsPage(container_, pages_);
        } else {
            // Of the current tabs only profile ends up here; a tab added to the enum without a
            // branch above would too.
            page = new SectionPlaceholderPage(container_, tab, pages_);
        }
        pages_->addWidget(page);
    }
    return page;
}

QWidget* MainLayout::currentPage() const {
    return pages_ ? pages_->currentWidget() : nullptr;
}

// Also called after a rebuild and on a language change. In both cases the selected tab is
// unchanged, so its page is kept; chat, ask, phoneCall, meetingMinute and profile pages are kept
// after leaving as well.
void MainLayout::showSelectedTab() {
    if (!pages_) {
        return;
    }
    const AppTab tab = container_.read(selectedTabProvider).state();
    // The contact book, the notes and the announcements start afresh on every visit (tab,
    // search, filters, selection): their page goes when the section is left, and its state
    // with it. The calendar likewise: its providers go with the page, ending its socket
    // subscription. The To Do List too: its narrow choice and the task and ticket pages'
    // tabs and filters go with it (its desktop choice is kept by the container). The
    // notifications reload their first page on every visit; the settings hub starts again at
    // its first category.
    for (const AppTab fresh :
         {AppTab::contactBook, AppTab::note, AppTab::eventCalendar, AppTab::announcement,
          AppTab::todoList, AppTab::notifications, AppTab::settings}) {
        QPointer<QWidget>& page = pageByTab_[int(fresh)];
        if (tab != fresh && page) {
            pages_->removeWidget(page);
            page->hide();
            // Deletion is deferred because the tab change may come from a handler of this very
            // page, which must be able to finish. The pointer is cleared at once; otherwise a
            // quick return to the tab would get the page that is about to be deleted.
            page->deleteLater();
            page = nullptr;
        }
    }
    pages_->setCurrentWidget(pageFor(tab));
    if (appBar_) {
        appBar_->setVisible(!drawsOwnTopBar(tab));
        appBar_->setTitle(localizedTitle(tab, this));
    }
}

// Undoes one thing per call, outermost first: the drawer, then an open collection, then the tab.
// With the drawer open over the notes and no collection selected, the first back closes the
// drawer, the second selects chat and a third changes nothing.
void MainLayout::handleMobileBack() {
    if (drawer_ &&
        (drawer_->status() == DrawerStatus::open || drawer_->status() == DrawerStatus::opening)) {
        drawer_->close();
        return;
    }
    if (container_.read(selectedCollectionProvider).state()) {
        exitCollectionDrillDown(container_);
        return;
    }
    SelectedTabNotifier& selected = container_.read(selectedTabProvider);
    if (selected.state() != AppTab::chat) {
        selected.select(AppTab::chat);
    }
    // On chat a back action does nothing: the application is never left by it.
}

// The reference must not point into the provider's state, which is cleared first. The listener
// passes its own copy for this reason.
void MainLayout::showPermissionRefusal(const CallPermissionRefusal& refusal) {
    // Cleared first, so each refusal is shown once.
    container_.read(sipPhoneProvider).clearPermissionRefusal();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString device = refusal.device == CallDevice::microphone
                               ? texts.shellTexts().device_microphone()
                               : texts.shellTexts().device_camera();
    // Blocked access gets a dialog that can lead to the settings; any other refusal gets only a
    // passing toast.
    if (refusal.access == MediaAccess::blocked) {
        CommonConfirmDialogOptions options;
        options.title = device + texts.shellTexts().permission_required_suffix();
        options.message = texts.shellTexts().app_needs_access_to_your() + device +
                          texts.shellTexts().please_grant_permission_in() +
                          texts.shellTexts().settings_full_stop();
        options.confirmText = texts.open_settings();
        options.cancelText = texts.cancel();
        // The task is not awaited: this function returns while the dialog is open, so the options
        // are passed by value and live in the coroutine.
        askToOpenSettings(options);
        return;
    }
    AppToast::Options toast;
    toast.isError = true;
    AppToast::show(refusal.device == CallDevice::microphone
                       ? texts.shellTexts().microphone_permission_required()
                       : device + texts.shellTexts().permission_required_suffix(),
                   toast);
}

QCoro::Task<void> MainLayout::askToOpenSettings(CommonConfirmDialogOptions options) {
    // The shell can be destroyed while the dialog waits, for instance by a sign-out. The guard is
    // checked after the await, before any member is used.
    QPointer<MainLayout> self(this);
    const bool confirmed = co_await showCommonConfirmDialog(this, std::move(options));
    if (confirmed && self) {
        self->container_.read(sipPhoneProvider).openPermissionSettings();
    }
}

QCoro::Task<void> MainLayout::routeShare(SharePayload payload) {
    QPointer<MainLayout> self(this);
    const QString title = AppLocalizations::orEnglish(this).share();
    QCoro::Task<std::optional<QString>> picking =
        showForwardConversationSideSheet(container_, this, QString(), title);
    const std::optional<QString> slug = co_await picking;
    // Closing the picker without a choice ends the share for good, as the incoming payload was
    // already cleared by the listener.
    if (!self || !slug || slug->isEmpty()) {
        co_return;
    }
    // Stored before the conversation is opened, so the payload and its slug are in place by the
    // time the conversation loads. Nothing after the last await touches this object, so no further
    // guard check is needed.
    container_.read(pendingSharedPayloadProvider).set(PendingSharedPayload{payload, *slug});
    QCoro::Task<void> opening = openConversationBySlug(container_, this, *slug);
    co_await opening;
}

void MainLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Comes before the geometry update because it may replace host_. When the layout stays the
    // same it returns early, and the lines below make the existing host follow the new size.
    buildLayout();
    if (host_) {
        host_->setGeometry(rect());
    }
}

void MainLayout::keyPressEvent(QKeyEvent* event) {
    // Back is handled only in the narrow layout and is consumed even when there is nothing to
    // undo; in the wide layout it goes to the base class like other keys.
    if (!wide_ && (event->key() == Qt::Key_Back || event->matches(QKeySequence::Back))) {
        handleMobileBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainLayout::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The app bar holds its title as finished text, so it has to be set again in the new
        // language.
        showSelectedTab();
    }
    QWidget::changeEvent(event);
}
