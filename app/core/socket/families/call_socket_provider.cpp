#include "core/socket/families/call_socket_provider.h"

#include "core/socket/families/call_signal_model.h"
#include "core/socket/families/family_payload.h"
#include "core/socket/socket_payload.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

CallSocketHandlers::CallSocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::named(QStringLiteral("CallSocket"))) {
}

void CallSocketHandlers::onCallSignal(const QJsonValue& payload) {
    const std::optional<QJsonObject> decoded =
        decodeSocketPayload(payload, QStringLiteral("CallSignal"));
    if (!decoded) {
        return;
    }
    const CallSignalModel signal = CallSignalModel::fromJson(innerDataObject(*decoded));
    log_(QStringLiteral("%1 for call %2").arg(signal.type, signal.callId));
    auto& incoming = container_.read(incomingCallSignalProvider);
    if (signal.type == QLatin1String("incoming_call")) {
        incoming.set(signal.toEntity(container_.timeSource().now()));
    } else if (signal.type == QLatin1String("call_ended")) {
        if (incoming.state() && incoming.state()->callId == signal.callId) {
            incoming.set(std::nullopt);
        }
    }
}

const UserChannelSocketFamily callSocketProvider(
    userChannelFamily(FamilyLog::named(QStringLiteral("CallSocket")),
                      [](ProviderContainer& container) {
                          auto handlers = std::make_shared<CallSocketHandlers>(container);
                          ReverbHandlerMap map{
                              {QStringLiteral("CallSignal"),
                               familyHandler(handlers, &CallSocketHandlers::onCallSignal)}};
                          return SocketFamilyBinding{{}, std::move(map), {}};
                      }),
    {.name = "callSocket"});
