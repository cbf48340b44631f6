#include "core/socket/families/active_now_socket_provider.h"

#include "core/socket/families/family_payload.h"
#include "framework/state/provider_container.h"

void ActiveNowStatusNotifier::put(const ActiveNowStatus& status) {
    QHash<QString, ActiveNowStatus> next = state();
    next.insert(status.userId, status);
    setState(std::move(next));
}

const NotifierProvider<ActiveNowStatusNotifier>
    activeNowStatusProvider({.name = "activeNowStatus"});

ActiveNowSocketHandlers::ActiveNowSocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::tagged(QStringLiteral("ActiveNowSocket"))) {
}

void ActiveNowSocketHandlers::onActiveNowResult(const QJsonValue& payload) {
    const std::optional<QJsonObject> reply = unwrapDataObject(payload);
    if (!reply) {
        return;
    }
    if (!reply->contains(QLatin1String("presence_status")) &&
        !reply->contains(QLatin1String("last_active_at"))) {
        log_(QStringLiteral("Ignoring active-now echo (no presence fields)"));
        return;
    }
    ActiveNowStatus status;
    try {
        status = ActiveNowStatus::fromJson(*reply);
    } catch (const std::exception&) {
        log_(QStringLiteral("Malformed active-now reply — ignored"));
        return;
    }
    if (status.userId.isEmpty()) {
        log_(QStringLiteral("Ignoring active-now reply with empty user_id"));
        return;
    }
    log_(QStringLiteral("active-now: user=%1 presence=%2 last=%3")
             .arg(status.userId, presenceStatusKey(status.presenceStatus),
                  status.lastActiveAt ? status.lastActiveAt->toString(Qt::ISODateWithMs)
                                      : QStringLiteral("null")));
    container_.read(activeNowStatusProvider).put(status);
}

const UserChannelSocketFamily activeNowSocketProvider(
    userChannelFamily(FamilyLog::tagged(QStringLiteral("ActiveNowSocket")),
                      [](ProviderContainer& container) {
                          auto handlers = std::make_shared<ActiveNowSocketHandlers>(container);
                          ReverbHandlerMap map{
                              {QStringLiteral("client-active-now-check"),
                               familyHandler(handlers,
                                             &ActiveNowSocketHandlers::onActiveNowResult)}};
                          return SocketFamilyBinding{{}, std::move(map), {}};
                      }),
    {.name = "activeNowSocket"});
