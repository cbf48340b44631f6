/*
 * Sends a payload to the host over a method channel when the window is inactive or the payload
 * ends a call. forward() takes its messenger and its activity test from process-wide settings that
 * the two setters replace. It returns without waiting for the host, so a dropped or refused
 * payload shows up only in the log.
 */
#include "core/push/local_push_relay.h"

#include "core/logging/dev_log.h"
#include "core/push/push_router.h"
#include "shared/app_messenger.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_call_outcome.h"
#include "framework/channels/method_channel.h"

#include <QGuiApplication>
#include <QVariant>

namespace {

const QString kLocalPushChannel = QStringLiteral("com.velmora.local_push");

// The QPointer turns null when its messenger is destroyed. The separate flag tells that case from
// no replacement at all: a destroyed replacement leads to a drop, not to a silent return to the
// app's messenger.
struct RelaySeams {
    bool useAppMessenger = true;
    QPointer<BinaryMessenger> messenger;
    std::function<bool()> isActive;
};

RelaySeams& relaySeams() {
    static RelaySeams seams;
    return seams;
}

} // namespace

void LocalPushRelay::setMessenger(BinaryMessenger* messenger) {
    relaySeams().useAppMessenger = messenger == nullptr;
    relaySeams().messenger = messenger;
}

void LocalPushRelay::setWindowActiveSource(std::function<bool()> isActive) {
    relaySeams().isActive = std::move(isActive);
}

void LocalPushRelay::forward(const QJsonObject& payload) {
    const RelaySeams& seams = relaySeams();
    // Asked anew for each payload, so a change of the window's state counts from the next payload
    // on.
    const bool active = seams.isActive
                            ? seams.isActive()
                            : QGuiApplication::applicationState() == Qt::ApplicationActive;
    // A call's end withdraws what the desktop may still show of its ring, whatever the
    // window's state is now.
    const bool withdraws =
        payload.value(QLatin1String("type")).toString() == QLatin1String("call_ended");
    if (active && !withdraws) {
        devLogAs<LocalPushRelay>(QStringLiteral("not on the desktop, the window is active: ") +
                                 pushPayloadText(payload));
        return;
    }
    BinaryMessenger* host = seams.useAppMessenger ? appMessenger() : seams.messenger.data();
    if (!host) {
        devLogAs<LocalPushRelay>(QStringLiteral("no host messenger, dropped: ") +
                                 pushPayloadText(payload));
        return;
    }
    devLogAs<LocalPushRelay>(QStringLiteral("to the local push client: ") +
                             pushPayloadText(payload));
    // Captured by value below, because the host's answer may come after forward() has returned and
    // the payload reference is no longer valid.
    const QString text = pushPayloadText(payload);
    MethodChannel(host, kLocalPushChannel)
        .invokeMethod(QStringLiteral("deliver"),
                      EncodableValue::fromVariant(payload.toVariantMap()),
                      [text](const MethodCallOutcome& outcome) {
                          if (outcome.kind() != MethodCallOutcome::Kind::Success) {
                              devLogAs<LocalPushRelay>(
                                  QStringLiteral("the host did not take the push: ") + text);
                          }
                      });
}
