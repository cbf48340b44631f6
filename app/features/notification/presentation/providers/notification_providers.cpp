/*
 * Wires the notification feature together: data source, repository, list, unread count and two
 * start-up tasks. One task fetches the first unread count. The other waits until the socket's
 * first connection attempt has ended, then connects the list to the pop-ups, subscribes it to the
 * user's channel and refreshes it after reconnects. Because that build can be disposed at each
 * wait, it checks its lifetime afterwards, and BootstrapTeardown records what has been set up so
 * far.
 */
#include "features/notification/presentation/providers/notification_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notification/data/repositories/notification_repository_impl.h"
#include "features/notification/domain/services/notifications_tab_shown.h"
#include "features/notification/presentation/providers/notification_popup_notifier.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>

namespace {

// Opens once the session's first socket attempt has an answer, either way.
struct ConnectionAnswer {
    bool answered = false;
    std::coroutine_handle<> waiter;
    ProviderSubscription subscription;

    // Reached from the connection listener and from the disposal path, so it must work once. The
    // flag is set and the handle emptied before resume(), which runs the waiting build inside this
    // call; resuming the same handle twice would be undefined.
    void open() {
        if (answered) {
            return;
        }
        answered = true;
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

// Skips the suspension when the answer is already there. There is room for one handle, so one
// coroutine may wait on an answer.
struct ConnectionAnswerAwaiter {
    std::shared_ptr<ConnectionAnswer> answer;
    bool await_ready() const noexcept { return answer->answered; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { answer->waiter = handle; }
    void await_resume() const noexcept {}
};

std::shared_ptr<ConnectionAnswer> connectionAnswer(Ref& ref) {
    auto answer = std::make_shared<ConnectionAnswer>();
    ProviderContainer& container = ref.container();
    // An error is an answer as well: after a failed first attempt the bootstrap still goes on to
    // subscribe.
    if (!container.read(reverbConnectionProvider).state().isLoading()) {
        answer->answered = true;
        return answer;
    }
    // The answer owns the subscription whose callback refers back to it; a shared pointer there
    // would form a cycle that keeps both alive.
    std::weak_ptr<ConnectionAnswer> weak = answer;
    answer->subscription =
        container.listen(reverbConnectionProvider, [weak](const AsyncValue<bool>& value) {
            if (value.isLoading()) {
                return;
            }
            if (auto held = weak.lock()) {
                held->open();
            }
        });
    // A build dropped while waiting resumes from the event loop and stops at its check.
    QObject::connect(ref.lifetime(), &QObject::destroyed, [weak] {
        // Queued so that the build does not resume in the middle of the object's destruction.
        // Without this wake-up, a build dropped before the connection answered would stay
        // suspended.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (auto held = weak.lock()) {
                    held->open();
                }
            },
            Qt::QueuedConnection);
    });
    return answer;
}

// What a bootstrap undoes when it is disposed or rebuilt, in this order.
struct BootstrapTeardown {
    // False while there is nothing to undo, and lowered by run(), so a second run does nothing.
    bool armed = false;
    std::optional<ReverbStreamSubscription> reconnects;
    NotificationListNotifier* list = nullptr;
    // The pointer beside it does not own the list and may be used only while this token holds.
    LifetimeToken listAlive;
    // The pop-ups' card goes with the session's bootstrap.
    NotificationPopupNotifier* popup = nullptr;
    LifetimeToken popupAlive;

    void run() {
        if (!armed) {
            return;
        }
        armed = false;
        // Goes first, so that no reconnect can start a reload while the rest is taken down.
        reconnects.reset();
        if (list && listAlive) {
            list->unsubscribeFromSocket();
        }
        if (popup && popupAlive) {
            popup->clear();
        }
    }
};

} // namespace

const Provider<std::shared_ptr<NotificationRemoteDataSource>> notificationRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<NotificationRemoteDataSource> {
        Env::defaultUrl();
        return std::make_shared<NotificationRemoteDataSourceImpl>(BaseAPIService::shared());
    },
    {.name = "notificationRemoteDataSource"});

const Provider<std::shared_ptr<NotificationRepository>> notificationRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<NotificationRepository> {
        // Watched, so a new data source brings a new repository.
        return std::make_shared<NotificationRepositoryImpl>(
            ref.watch(notificationRemoteDataSourceProvider));
    },
    {.name = "notificationRepository"});

const NotifierProvider<NotificationListNotifier> notificationListProvider(
    // The socket bootstrap gives it the pop-ups' callback.
    [] { return std::make_unique<NotificationListNotifier>(); }, {.name = "notificationList"});

const Provider<int> notificationUnreadCountProvider(
    [](Ref& ref) { return ref.watch(notificationListProvider).state().unreadCount; },
    {.name = "notificationUnreadCount"});

QCoro::Task<NotificationStartupDone> NotificationUnreadSeedNotifier::build(Ref& ref) {
    // Read and not watched: the count this build fetches changes the list's state, and a watch
    // would make the build depend on its own result.
    NotificationListNotifier& list = ref.read(notificationListProvider);
    QCoro::Task<void> counting = list.loadUnreadCount();
    co_await counting;
    co_return NotificationStartupDone{};
}

const AsyncNotifierProvider<NotificationUnreadSeedNotifier>
    notificationUnreadSeedProvider({.name = "notificationUnreadSeed"});

QCoro::Task<NotificationStartupDone> NotificationSocketBootstrapNotifier::build(Ref& ref) {
    // Watched, so a new service rebuilds the bootstrap and subscribes through that one.
    const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
    // Becomes null when the build is disposed. After a wait this pointer and the container are
    // used in place of ref.
    const QPointer<QObject> lifetime = ref.lifetime();
    ProviderContainer* container = &ref.container();
    auto teardown = std::make_shared<BootstrapTeardown>();
    // Registered before the first wait, while ref may still be used; until it is armed, the
    // teardown does nothing.
    ref.onDispose([teardown] { teardown->run(); });

    const std::shared_ptr<ConnectionAnswer> answer = connectionAnswer(ref);
    ConnectionAnswerAwaiter awaiting{answer};
    co_await awaiting;
    // Only the first answer matters here; later reconnects have a listener of their own below.
    answer->subscription.close();
    if (!lifetime) {
        co_return NotificationStartupDone{};
    }
    // Read after the wait, so it is the user of this moment; with nobody signed in there is no
    // channel to join.
    const QString userId = container->read(sessionProvider).state().userId();
    if (userId.isEmpty()) {
        co_return NotificationStartupDone{};
    }
    NotificationListNotifier& list = container->read(notificationListProvider);
    const LifetimeToken listAlive = list.lifetime();
    NotificationPopupNotifier& popup = container->read(notificationPopupProvider);
    const LifetimeToken popupAlive = popup.lifetime();
    // A callback set earlier is kept. The one set here outlives this build, so it tests the
    // pop-up's token before using the reference.
    if (!list.hasOnNewNotification()) {
        list.setOnNewNotification([&popup, popupAlive](const NotificationItem& item) {
            if (popupAlive) {
                popup.push(item);
            }
        });
    }
    teardown->popup = &popup;
    teardown->popupAlive = popupAlive;
    // Armed with the list still unset: a dispose during the subscription clears the card and
    // leaves the channel to the check after the wait.
    teardown->armed = true;
    // A failure ends the build in its error; only the card is left to clear.
    QCoro::Task<void> subscribing = list.subscribeToSocket(service, userId);
    co_await subscribing;
    // The teardown may already have run without knowing the list, so it cannot be relied on to end
    // this subscription.
    if (!lifetime || !listAlive) {
        // Disposed while subscribing: the list's own disposal or the next build undoes it.
        if (listAlive) {
            list.unsubscribeFromSocket();
        }
        co_return NotificationStartupDone{};
    }
    teardown->list = &list;
    teardown->listAlive = listAlive;
    // Events sent while the socket was down are not replayed here, so the count is fetched again
    // after each reconnect, and the first page too while the tab is on show.
    teardown->reconnects.emplace(listenSocketReconnect(*service, [container, &list, listAlive] {
        if (!listAlive) {
            return;
        }
        if (container->read(notificationsTabShownProvider)) {
            // Not awaited: the coroutine has started by now and runs on after the task object is
            // dropped. Being silent, it shows neither progress nor an error over the rows on
            // screen.
            QCoro::Task<void> reloading = list.load(/*silent=*/true);
            Q_UNUSED(reloading);
        }
        QCoro::Task<void> counting = list.loadUnreadCount();
        Q_UNUSED(counting);
    }));
    teardown->armed = true;
    co_return NotificationStartupDone{};
}

const AsyncNotifierProvider<NotificationSocketBootstrapNotifier>
    notificationSocketBootstrapProvider({.name = "notificationSocketBootstrap"});
