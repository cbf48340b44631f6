/*
 * Turns the host's stream of link texts into Qt signals on one process-wide object. Building the
 * provider fetches that object and has it subscribe; listenTo parses what arrives and passes
 * usable links to deliver, which emits linkReceived. Stream errors go out as linkStreamError,
 * except a missing channel, which just sets a flag so that a later listenTo can subscribe again.
 */
#include "core/deep_link/app_links.h"

#include "core/logging/dev_log.h"
#include "shared/app_messenger.h"

#include "framework/channels/event_channel.h"
#include "framework/channels/method_call_outcome.h"

AppLinks::AppLinks(QObject* parent) : QObject(parent) {
}

AppLinks::~AppLinks() = default;

void AppLinks::listenTo(BinaryMessenger* messenger) {
    if (!messenger || isListening()) {
        return;
    }
    // Cleared before subscribing, so a missing channel reported while listen is still running is
    // not overwritten.
    hostMissing_ = false;
    subscription_ = EventChannel(messenger, channelName())
                        .receiveBroadcastStream()
                        .listen(
                            [this](const EncodableValue& event) {
                                const QString* text = event.getIf<QString>();
                                const QUrl link = text ? QUrl(*text, QUrl::StrictMode) : QUrl();
                                // Text such as "share/1" parses as a valid relative URL but has no
                                // scheme, so validity alone is not enough.
                                if (!link.isValid() || link.scheme().isEmpty()) {
                                    devLog(QStringLiteral("[AppLinks] dropped an unreadable link"));
                                    return;
                                }
                                deliver(link);
                            },
                            [this](const QString& code, const QString&, const EncodableValue&) {
                                // A host without the channel: nothing will ever arrive.
                                if (code == MethodCallOutcome::missingPluginCode()) {
                                    hostMissing_ = true;
                                    return;
                                }
                                emit linkStreamError(code);
                            },
                            {}, this);
}

bool AppLinks::isListening() const {
    return subscription_.isActive() && !hostMissing_;
}

void AppLinks::deliver(const QUrl& link) {
    emit linkReceived(link);
}

std::shared_ptr<AppLinks> appLinksSingleton() {
    static const std::shared_ptr<AppLinks> links = std::make_shared<AppLinks>();
    return links;
}

const Provider<std::shared_ptr<AppLinks>> appLinksProvider(
    [](Ref&) {
        std::shared_ptr<AppLinks> links = appLinksSingleton();
        links->listenTo(appMessenger());
        return links;
    },
    {.name = "appLinks"});

QString loggableLink(const QUrl& link) {
    // User name and password are removed along with query and fragment; the path is kept and does
    // reach the log.
    return link.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}
