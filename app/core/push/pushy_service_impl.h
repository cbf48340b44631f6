#pragma once

#include "core/push/push_router.h"
#include "core/push/pushy_service.h"

#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <memory>

class EncodableValue;
class PushyMacosService;

// Registers this machine once per process and turns received pushes into desktop
// notifications, dropping a push whose id was among the last 50 seen.
class PushyServiceImpl final : public PushyService {
public:
    static constexpr int recentPushIdLimit = 50;

    // `pushAppId` gives the push service application id (PUSHY_ID when empty); it
    // throws when none is configured.
    PushyServiceImpl(std::shared_ptr<PushyMacosService> channel, PushRouter router = PushRouter(),
                     std::function<QString()> pushAppId = {});
    ~PushyServiceImpl() override;

    void init() override;
    QCoro::Task<std::optional<QString>> register_() override;

    // One received push, as the event channel delivers it.
    void handlePushEvent(const EncodableValue& event);

    // Opaque; shared with a registration in flight.
    struct Registration;

private:
    QCoro::Task<void> performRegister(std::shared_ptr<Registration> registration);
    bool isDuplicatePush(const QString& id);

    std::shared_ptr<PushyMacosService> channel_;
    PushRouter router_;
    std::function<QString()> pushAppId_;
    bool initialized_ = false;
    std::optional<QString> deviceToken_;
    std::shared_ptr<Registration> registration_;
    QStringList recentPushIds_;
};

// The entry point for a push client that delivers while the user interface is not
// running: routes the payload like a received push, without the duplicate filter, once
// local notifications are initialised.
QCoro::Task<void> pushyBackgroundNotificationListener(QJsonObject payload);
