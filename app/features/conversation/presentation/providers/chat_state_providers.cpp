/*
 * Tracks which conversation is on screen and builds on that the services that depend on it. The
 * active slug combines with the foreground state to give visibility, and the catch-up queue asks
 * for it through callbacks. The active-now driver is a small state machine around the socket: it
 * waits until the user's channel is confirmed, sends a first check, repeats it on a timer, and
 * sends again after a reconnect. Providers that watch the session id or the socket service are
 * rebuilt when those change, while values fetched with read do not cause a rebuild.
 */
#include "features/conversation/presentation/providers/chat_state_providers.h"

#include "core/lifecycle/app_resumed_provider.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/repositories/active_now_repository_impl.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/domain/usecases/catch_up_conversation_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <utility>

namespace {

// Selected from the session so that only a change of the id rebuilds what watches it.
const Provider<QString> activeNowSessionUserIdProvider(
    [](Ref& ref) { return ref.watch(sessionProvider).state().userId(); },
    {.name = "activeNowSessionUserId"});

// What one active-now driver holds while it lives.
struct ActiveNowDriverState {
    // Set by the first successful start and not reset afterwards; it separates the first
    // confirmation, which starts the timer, from later ones.
    bool started = false;
    // Set when a reconnect is reported before the channel is confirmed again, so that the next
    // confirmation sends the check.
    bool resendWhenConfirmed = false;
    TimeSource::TimerId periodic = 0;
    ReverbStreamSubscription confirmed;
    ReverbStreamSubscription reconnects;
};

} // namespace

void ActiveConversationNotifier::setActive(const QString& slug) {
    // A page can call in after its first frame or while closing, when this notifier may already be
    // disposed.
    if (!mounted()) {
        return;
    }
    setState(slug);
}

void ActiveConversationNotifier::clearIfActive(const QString& slug) {
    if (!mounted() || state() != slug) {
        return;
    }
    setState(std::nullopt);
}

const NotifierProvider<ActiveConversationNotifier>
    activeConversationProvider({.name = "activeConversation"});

const ProviderFamily<bool, QString> chatVisibilityProvider(
    [](Ref& ref, const QString& slug) {
        // Both values are watched before they are combined, so the result follows either one even
        // while the other is false. An empty optional equals no slug, so nothing is visible when
        // no page is active.
        const bool foreground = ref.watch(appResumedProvider).state();
        const std::optional<QString>& active = ref.watch(activeConversationProvider).state();
        return foreground && active == slug;
    },
    {.name = "chatVisibility"});

const Provider<std::shared_ptr<ActiveNowRepository>> activeNowRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ActiveNowRepository> {
        return std::make_shared<ActiveNowRepositoryImpl>(ref.watch(reverbServiceProvider));
    },
    {.name = "activeNowRepository"});

const ProviderFamily<std::monostate, QString> activeNowDriverProvider(
    [](Ref& ref, const QString& peerId) {
        const QString userId = ref.watch(activeNowSessionUserIdProvider);
        const std::shared_ptr<ActiveNowRepository> repository =
            ref.watch(activeNowRepositoryProvider);
        const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
        // Reading it makes sure the session's first connect has been started.
        ref.read(reverbConnectionProvider);
        // Without a user there is no channel to whisper on. The id is watched above, so signing in
        // rebuilds the driver.
        if (userId.isEmpty()) {
            return std::monostate{};
        }

        TimeSource* time = &ref.timeSource();
        QObject* lifetime = ref.lifetime();
        const QString channel = SocketChannels::privateUser(userId);
        auto driver = std::make_shared<ActiveNowDriverState>();
        // The task is deliberately not awaited: a QCoro coroutine runs on after its task object is
        // dropped, and the timer needs a plain callback.
        const auto send = [repository, peerId, userId] {
            auto sending = repository->sendActiveNowCheck(peerId, userId);
            Q_UNUSED(sending);
        };
        // The whisper goes on the user's channel, which the server confirms only after the
        // handshake: "up" means both.
        const std::weak_ptr<ReverbService> weakService = service;
        // The lambda holds the service weakly, and a service that is gone counts as not ready.
        const auto canWhisper = [weakService, channel] {
            const std::shared_ptr<ReverbService> socket = weakService.lock();
            return socket && socket->isConnected() && socket->isChannelConfirmed(channel);
        };
        // Sends the first check at once, since the timer's first tick comes only after a full
        // interval of 60 s.
        const auto start = [driver, send, time, lifetime] {
            driver->started = true;
            send();
            driver->periodic = time->periodic(kActiveNowCheckIntervalMs, lifetime, send);
        };
        driver->confirmed = service->onChannelConfirmed(channel, [driver, start, send] {
            if (!driver->started) {
                // The exchange clears the flag as it reads it. After a reconnect, the first
                // confirmation sends one check; a further confirmation without a new reconnect
                // sends none.
                start();
            } else if (std::exchange(driver->resendWhenConfirmed, false)) {
                send();
            }
        });
        driver->reconnects = listenSocketReconnect(*service, [driver, send, canWhisper] {
            // Before the first start there is nothing to repeat; the confirmation callback will
            // start the driver.
            if (!driver->started) {
                return;
            }
            if (canWhisper()) {
                send();
            } else {
                driver->resendWhenConfirmed = true;
            }
        });
        // Covers a channel that was confirmed before this driver was built, for which waiting for
        // a confirmation could mean waiting until the next reconnect.
        if (canWhisper()) {
            start();
        }
        // The timer and both subscriptions must end with the provider, or checks for this peer
        // would go on after the header stopped watching.
        ref.onDispose([driver, time] {
            time->cancel(driver->periodic);
            driver->confirmed.cancel();
            driver->reconnects.cancel();
        });
        return std::monostate{};
    },
    {.name = "activeNowDriver", .autoDispose = true});

const Provider<std::shared_ptr<CatchUpConversationUseCase>> catchUpConversationUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<CatchUpConversationUseCase>(ref.watch(messageRepositoryProvider));
    },
    {.name = "catchUpConversationUseCase"});

const Provider<std::shared_ptr<ConversationSyncQueue>> conversationSyncQueueProvider(
    [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        ConversationSyncQueue::Dependencies deps;
        deps.autoDownloadService = ref.watch(attachmentAutoDownloadServiceProvider);
        deps.catchUp = ref.watch(catchUpConversationUseCaseProvider);
        // The active slug is read when the queue asks, not watched, so switching conversations
        // does not rebuild the queue and lose its work. Foreground is not considered here because
        // the queue is paused in the background.
        deps.isOnScreen = [container](const QString& slug) {
            const std::optional<QString>& active =
                container->read(activeConversationProvider).state();
            return active && *active == slug;
        };
        deps.hasOpenedNotifier = [container](const QString& slug) {
            // Asks only whether the list exists, since reading the provider would create it.
            return container->exists(messageListProvider(slug));
        };
        deps.isDownloadAllowed = [container](const QString& slug) {
            return container->read(conversationPermissionPolicyProvider(slug)).allowsDownload;
        };
        deps.time = &ref.timeSource();
        std::shared_ptr<ConversationSyncQueue> queue = ConversationSyncQueue::create(deps);
        // The listener below handles changes, so a queue created in the background has to be
        // paused here. Watching instead would replace the queue on every switch between foreground
        // and background.
        if (!ref.read(appResumedProvider).state()) {
            queue->pause();
        }
        ref.listen(appResumedProvider, [queue](const bool& resumed) {
            if (resumed) {
                queue->resume();
            } else {
                queue->pause();
            }
        });
        // Others may still hold the shared pointer, so the queue is shut down explicitly and not
        // left to its destructor.
        ref.onDispose([queue] { queue->dispose(); });
        return queue;
    },
    {.name = "conversationSyncQueue"});

const Provider<std::shared_ptr<ImagePreviewSizeMemo>>
    imagePreviewSizeMemoProvider([](Ref&) { return std::make_shared<ImagePreviewSizeMemo>(); },
                                 {.name = "imagePreviewSizeMemo"});
