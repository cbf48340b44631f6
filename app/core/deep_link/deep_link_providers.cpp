/*
 * Reacts to incoming application links and to content shared from outside, for as long as the two
 * listener providers live. A calendar link refreshes the calendar provider and shows a toast; a
 * share link is just a signal to fetch the payload over the share channel. Payloads also come
 * pushed by the host, and both routes meet in offerShare, which publishes them to a signed-in user
 * or parks them until the next sign-in. The callbacks of the share listener share one
 * ShareListener record, whose alive flag stops late replies from touching a disposed Ref.
 */
#include "core/deep_link/deep_link_providers.h"

#include "core/deep_link/app_links.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/auth/presentation/session_providers.h"
#include "features/calendar/presentation/google_calendar_provider.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/app_messenger.h"
#include "shared/toast/app_toast.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/standard_method_codec.h"
#include "framework/navigation/navigator.h"

#include <QPointer>

#include <memory>

namespace {

const QString kShareListenerLog = QStringLiteral("ShareIntentListener");

// A share that arrived while nobody was signed in; offered again at the next sign-in.
const NotifierProvider<OptionalStateNotifier<SharePayload>>
    deferredSharePayloadProvider({.name = "deferredSharePayload"});

// Compares scheme and host without regard to case and ignores path and query, so "share" matches
// whatever follows the host.
bool isVelmoraLinkTo(const QUrl& link, QLatin1String host) {
    return link.scheme().compare(QLatin1String("velmora"), Qt::CaseInsensitive) == 0 &&
           link.host().compare(host, Qt::CaseInsensitive) == 0;
}

void onCalendarReturn(Ref& ref, const QUrl& link) {
    devLog(QStringLiteral("[DeepLink] calendar return bounce (") + loggableLink(link) +
           QStringLiteral(") — invalidating googleCalendarProvider"));
    ref.invalidate(googleCalendarProvider);
    // The toast is optional: without a navigator or its texts it is skipped, but the calendar
    // provider has already been invalidated above.
    Navigator* navigator = navigatorKey.currentState();
    if (const AppLocalizations* texts = navigator ? AppLocalizations::of(navigator) : nullptr) {
        AppToast::Options options;
        options.isSuccess = true;
        AppToast::show(texts->shellTexts().google_calendar_connected(), options);
    }
}

// The share channel takes one handler; a session reset creates the next session's
// listener before the old one goes, so only the listener that set it last removes it.
quint64& shareHandlerOwner() {
    // 0 means that no listener owns the handler. If listener 1 is active and listener 2 takes
    // over, the owner becomes 2, so disposing 1 finds a foreign id and leaves the new handler in
    // place.
    static quint64 owner = 0;
    return owner;
}

// Held by shared_ptr in the callbacks, so the record can outlive the provider that made it. The
// Ref is borrowed, which is why callbacks that may run late check alive before they use it.
struct ShareListener {
    Ref* ref = nullptr;
    MethodChannel channel{nullptr, QString()};
    // The messenger the handler was set on, kept for its removal; it becomes null by itself if the
    // messenger is destroyed first.
    QPointer<BinaryMessenger> messenger;
    quint64 id = 0;
    bool alive = true;
    // Empty while signed out. Compared with the new id to tell a change of user from other session
    // updates.
    QString lastUserId;
};

// Routes a payload by session state. Each of the two destinations holds a single value, so a
// second share that arrives while signed out replaces the first one waiting.
void offerShare(ShareListener& listener, const SharePayload& payload) {
    if (payload.isEmpty()) {
        return;
    }
    Ref& ref = *listener.ref;
    if (!ref.read(sessionProvider).state().user) {
        devLog(QStringLiteral("Share arrived signed out — deferred"), kShareListenerLog);
        ref.read(deferredSharePayloadProvider).set(payload);
        return;
    }
    // Logs the number of files and whether there is text, not the shared content itself.
    devLog(QStringLiteral("Share received: %1 file(s), text=%2")
               .arg(payload.filePaths.size())
               .arg(payload.hasText() ? QStringLiteral("true") : QStringLiteral("false")),
           kShareListenerLog);
    ref.read(incomingSharePayloadProvider).set(payload);
}

// Asks the host for a waiting share, once at start and again for each share link. The answer
// arrives through a callback, which holds the record so that alive can still be read after
// disposal.
void pullShare(const std::shared_ptr<ShareListener>& listener) {
    listener->channel.invokeMethod(
        QStringLiteral("getInitialShare"), {},
        [listener](const MethodCallOutcome& outcome) {
            if (!listener->alive) {
                return;
            }
            switch (outcome.kind()) {
            case MethodCallOutcome::Kind::Success:
                // A success without a map means there is nothing to offer and is passed over
                // silently.
                if (const auto* map = outcome.result().getIf<EncodableMap>()) {
                    offerShare(*listener, SharePayload::fromChannel(*map));
                }
                return;
            case MethodCallOutcome::Kind::MissingPlugin:
                // This program's host has no share channel: nothing ever waits.
                return;
            default:
                devLog(QStringLiteral("Failed to read the launching share: ") + outcome.errorCode(),
                       kShareListenerLog);
            }
        },
        listener->ref->lifetime());
}

// App and host share one messenger, so the channel has one handler: the app's, for the
// host's "onShare". The app's own "getInitialShare" lands here too and is answered as
// unhandled, which is what it is on a host without the channel.
void installShareHandler(const std::shared_ptr<ShareListener>& listener) {
    listener->messenger = appMessenger();
    if (!listener->messenger) {
        return;
    }
    listener->messenger->setMessageHandler(
        shareIntentChannelName(), [listener](const QByteArray& message, BinaryReply reply) {
            const std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(message);
            // Undecodable messages and other methods get an empty reply rather than none, so the
            // sender is not left waiting.
            if (!call || call->method != QLatin1String("onShare")) {
                reply(std::nullopt);
                return;
            }
            // The host expects no answer; a null success ends its wait.
            reply(StandardMethodCodec::encodeSuccessEnvelope());
            const auto* map = call->arguments.getIf<EncodableMap>();
            // Checked after the reply, so the host gets its answer even when this listener is
            // disposed or the arguments are not a map.
            if (listener->alive && map) {
                offerShare(*listener, SharePayload::fromChannel(*map));
            }
        });
}

std::monostate startShareListener(Ref& ref) {
    auto listener = std::make_shared<ShareListener>();
    listener->ref = &ref;
    listener->channel = MethodChannel(appMessenger(), shareIntentChannelName());
    listener->id = ++shareHandlerOwner();
    // Recorded before the session is watched, so a first update for the same user is not mistaken
    // for a sign-in.
    listener->lastUserId = ref.read(sessionProvider).state().userId();

    shareHandlerOwner() = listener->id;
    // The handler is set before the pull, so a share pushed while the pull is under way already
    // has a receiver.
    installShareHandler(listener);

    pullShare(listener);

    const std::shared_ptr<AppLinks> links = ref.read(appLinksProvider);
    // The deep link listener connects to this same signal; each filters by host, so a calendar
    // link passes through here without effect.
    QObject::connect(links.get(), &AppLinks::linkReceived, ref.lifetime(),
                     [listener](const QUrl& link) {
                         if (!isVelmoraLinkTo(link, QLatin1String("share"))) {
                             return;
                         }
                         devLog(QStringLiteral("Share doorbell rung (") + loggableLink(link) +
                                    QStringLiteral(") — re-pulling"),
                                kShareListenerLog);
                         pullShare(listener);
                     });
    QObject::connect(
        links.get(), &AppLinks::linkStreamError, ref.lifetime(), [](const QString& code) {
            devLog(QStringLiteral("Share link stream error: ") + code, kShareListenerLog);
        });

    ref.listen(sessionProvider, [listener](const SessionState& session) {
        const QString userId = session.userId();
        if (userId == listener->lastUserId) {
            return;
        }
        // Stored before the early return, so that signing out counts too: for ids "7", "", "7" the
        // last step is a change again and releases a share deferred in between.
        listener->lastUserId = userId;
        auto& deferred = listener->ref->read(deferredSharePayloadProvider);
        if (userId.isEmpty() || !deferred.state()) {
            return;
        }
        // Copied out first, because the next line empties the state it comes from.
        const SharePayload payload = *deferred.state();
        // Cleared before offering: offerShare may defer the payload again if no user is present,
        // and clearing afterwards would erase it.
        deferred.set(std::nullopt);
        offerShare(*listener, payload);
    });

    ref.onDispose([listener] {
        // Set first and regardless of ownership, so pending pull replies are ignored even when a
        // newer listener already owns the handler.
        listener->alive = false;
        if (shareHandlerOwner() == listener->id) {
            shareHandlerOwner() = 0;
            if (listener->messenger) {
                listener->messenger->setMessageHandler(shareIntentChannelName(), {});
            }
        }
    });
    return std::monostate{};
}

// The lambda holds the Ref by reference, so the connection must not outlive it; using
// ref.lifetime() as context ends the connection in time.
std::monostate startDeepLinkListener(Ref& ref) {
    const std::shared_ptr<AppLinks> links = ref.read(appLinksProvider);
    QObject::connect(links.get(), &AppLinks::linkReceived, ref.lifetime(),
                     [&ref](const QUrl& link) {
                         if (isVelmoraLinkTo(link, QLatin1String("calendar"))) {
                             onCalendarReturn(ref, link);
                         }
                     });
    QObject::connect(links.get(), &AppLinks::linkStreamError, ref.lifetime(),
                     [](const QString& code) {
                         devLog(QStringLiteral("[DeepLink] link stream error: ") + code);
                     });
    return std::monostate{};
}

} // namespace

// Used for outgoing calls, for setting the handler and for removing it; the three must agree, or
// shares are missed or a handler stays behind.
QString shareIntentChannelName() {
    return QStringLiteral("com.tolvik.quorvane/share_intent");
}

// The outlet of this code: offerShare writes a signed-in user's payload here.
const NotifierProvider<OptionalStateNotifier<SharePayload>>
    incomingSharePayloadProvider({.name = "incomingSharePayload"});
const NotifierProvider<OptionalStateNotifier<PendingSharedPayload>>
    pendingSharedPayloadProvider({.name = "pendingSharedPayload"});

// The value carries nothing. What counts is that building the provider makes the connections, so
// it has to be read once and kept alive to have an effect.
const Provider<std::monostate> deepLinkListenerProvider(startDeepLinkListener,
                                                        {.name = "deepLinkListener"});
const Provider<std::monostate> shareIntentListenerProvider(startShareListener,
                                                           {.name = "shareIntentListener"});
