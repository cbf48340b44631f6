#pragma once

#include "framework/channels/encodable_value.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BinaryMessenger;
class EventSubscription;
class TimeSource;

// The app's side of the host's push channels: "com.velmora.pushy" registers this
// machine and answers the device token; "com.velmora.pushy_notifications" delivers each
// received push.
class PushyMacosService {
public:
    static constexpr std::int64_t initTimeoutMs = 3000;

    using NotificationListener = std::function<void(const EncodableValue& event)>;
    using ErrorListener = std::function<void(const QString& code, const QString& message)>;

    // A null `messenger` means the app's messenger at the time of each call; a null
    // `timeSource` the real clock.
    explicit PushyMacosService(BinaryMessenger* messenger = nullptr,
                               TimeSource* timeSource = nullptr);
    ~PushyMacosService();
    PushyMacosService(const PushyMacosService&) = delete;
    PushyMacosService& operator=(const PushyMacosService&) = delete;

    // Invokes "init_pushy" with {"appId": appId}. The token, or nothing when the host
    // does not answer within 3 s or refuses with an error. A missing or incomplete host
    // side fails (std::runtime_error).
    QCoro::Task<std::optional<QString>> initPushy(QString appId);

    // Adds a listener of received pushes. The first one opens the event channel; every
    // later one shares it.
    void onNotification(NotificationListener onEvent, ErrorListener onError = {});

private:
    BinaryMessenger* messenger() const;

    QPointer<BinaryMessenger> messenger_;
    bool useAppMessenger_;
    TimeSource* timeSource_;
    std::unique_ptr<EventSubscription> subscription_;
    std::vector<std::pair<NotificationListener, ErrorListener>> listeners_;
};
