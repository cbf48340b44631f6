#pragma once

#include "test_dirs.h"

#include "core/push/desktop_notifications.h"
#include "core/push/pushy_macos_service.h"
#include "core/push/pushy_service_impl.h"
#include "shared/env.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"
#include "framework/channels/method_call.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"

#include <QJsonObject>
#include <QTest>

#include <memory>
#include <vector>

// What the push layer asked the desktop to show or withdraw.
class RecordingNotifications final : public DesktopNotifications {
public:
    struct Shown {
        QString body;
        QJsonObject payload;
        QString title;
        QString imageUrl;
    };

    QCoro::Task<void> initialize() override {
        ++initialized;
        co_return;
    }
    QCoro::Task<void> showNotificationWithActions(QString body, QJsonObject payload, QString title,
                                                  QString imageUrl) override {
        shown.push_back({body, payload, title, imageUrl});
        co_return;
    }
    QCoro::Task<void> cancelForPushId(QString pushId) override {
        cancelled.append(pushId);
        co_return;
    }

    int initialized = 0;
    std::vector<Shown> shown;
    QStringList cancelled;
};

// The host's two push channels on a real messenger: "init_pushy" calls are counted and
// answered by the test, and pushes are sent through the event channel's sink.
class PushHost {
public:
    PushHost() {
        Env::setOverrideForTesting(QStringLiteral("PUSHY_ID"), QStringLiteral("pushy-app-1"));
        MethodChannel(&messenger, QStringLiteral("com.velmora.pushy"))
            .setMethodCallHandler(
                [this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                    calls.push_back(call.arguments);
                    pending.push_back(std::move(result));
                });
        EventChannel(&messenger, QStringLiteral("com.velmora.pushy_notifications"))
            .setStreamHandler(
                [this](const EncodableValue&,
                       std::unique_ptr<EventSink> events) -> std::optional<StreamHandlerError> {
                    sink = std::move(events);
                    return std::nullopt;
                });
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath(QStringLiteral("prefs.json")));
        runTask(prefs->init());
    }
    ~PushHost() { Env::clearOverridesForTesting(); }

    // A service over this host. Once initialised, a listener added after the service's
    // own counts the pushes it has handled.
    std::unique_ptr<PushyServiceImpl> service(bool initialise = true) {
        channel = std::make_shared<PushyMacosService>(&messenger, &time);
        auto made = std::make_unique<PushyServiceImpl>(
            channel, PushRouter(
                         notifications, [this] { return foreground; }, prefs));
        if (initialise) {
            made->init();
            channel->onNotification([this](const EncodableValue&) { ++handled; });
        }
        return made;
    }

    // Sends one push and waits until the service has handled it.
    bool push(const EncodableMap& payload) {
        // The service's listen reaches the host through the event loop.
        if (!QTest::qWaitFor([this] { return sink != nullptr; }, 5000)) {
            return false;
        }
        ++sent;
        sink->success(payload);
        return QTest::qWaitFor([this] { return handled >= sent; }, 5000);
    }

    TestDirs dirs;
    BinaryMessenger messenger;
    VirtualTimeSource time;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<RecordingNotifications> notifications =
        std::make_shared<RecordingNotifications>();
    bool foreground = false;
    std::shared_ptr<PushyMacosService> channel;
    std::vector<EncodableValue> calls;
    std::vector<std::unique_ptr<MethodResult>> pending;
    std::unique_ptr<EventSink> sink;
    int sent = 0;
    int handled = 0;
};

template <class T> bool finishes(TaskResult<T>& task) {
    return QTest::qWaitFor([&task] { return task.isDone(); }, 5000);
}
