#include "host_channels.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"
#include "framework/channels/method_channel.h"

#include <QThread>

#include <utility>

namespace {

const QString kFilePickerChannel = QStringLiteral("com.velmora.filepicker");
const QString kPushyNotificationsChannel = QStringLiteral("com.velmora.pushy_notifications");
const QString kPushyChannel = QStringLiteral("com.velmora.pushy");
const QString kLocalPushChannel = QStringLiteral("com.velmora.local_push");
const QString kScreenCaptureChannel = QStringLiteral("com.tolvik.quorvane/screen_capture");

// One call's answer, shared by every report of the service behind it: the
// first report takes it, later ones find it gone. Used on the UI thread only.
using PendingResult = std::shared_ptr<std::unique_ptr<MethodResult>>;

PendingResult pending(std::unique_ptr<MethodResult> result) {
    return std::make_shared<std::unique_ptr<MethodResult>>(std::move(result));
}

std::unique_ptr<MethodResult> take(const PendingResult& result) {
    return std::exchange(*result, nullptr);
}

} // namespace

HostChannels::HostChannels(BinaryMessenger* messenger, HostServices services, QObject* parent)
    : QObject(parent), messenger_(messenger), services_(std::move(services)) {
}

HostChannels::~HostChannels() {
    if (!messenger_) {
        return;
    }
    MethodChannel(messenger_, kFilePickerChannel).setMethodCallHandler({});
    MethodChannel(messenger_, kPushyChannel).setMethodCallHandler({});
    MethodChannel(messenger_, kLocalPushChannel).setMethodCallHandler({});
    MethodChannel(messenger_, kScreenCaptureChannel).setMethodCallHandler({});
    EventChannel(messenger_, kPushyNotificationsChannel).setStreamHandler({});
}

void HostChannels::setUp() {
    setupFilePickerChannel();
    setupPushyChannels();
    setupScreenCaptureChannel();
}

void HostChannels::setupFilePickerChannel() {
    MethodChannel(messenger_, kFilePickerChannel)
        .setMethodCallHandler([this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            if (call.method != QLatin1String("pickImageFiles")) {
                result->notImplemented();
                return;
            }
            services_.imageFilePicker->pickImageFiles(
                [result = pending(std::move(result))](const QStringList& paths) {
                    std::unique_ptr<MethodResult> reply = take(result);
                    if (!reply) {
                        return;
                    }
                    EncodableList list;
                    list.reserve(paths.size());
                    for (const QString& path : paths) {
                        list.emplace_back(path);
                    }
                    reply->success(list);
                });
        });
}

void HostChannels::setupPushyChannels() {
    EventChannel(messenger_, kPushyNotificationsChannel)
        .setStreamHandler(
            [this](const EncodableValue&,
                   std::unique_ptr<EventSink> events) -> std::optional<StreamHandlerError> {
                eventSink_ = std::move(events);
                return std::nullopt;
            },
            [this](const EncodableValue&) -> std::optional<StreamHandlerError> {
                eventSink_.reset();
                return std::nullopt;
            });
    MethodChannel(messenger_, kPushyChannel)
        .setMethodCallHandler([this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            if (call.method != QLatin1String("init_pushy")) {
                result->notImplemented();
                return;
            }
            initPushy(call, std::move(result));
        });
    MethodChannel(messenger_, kLocalPushChannel)
        .setMethodCallHandler([this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            if (call.method != QLatin1String("deliver")) {
                result->notImplemented();
                return;
            }
            const EncodableMap* payload = call.arguments.getIf<EncodableMap>();
            if (!payload) {
                result->error(QStringLiteral("BAD_PAYLOAD"), QStringLiteral("Not a map"));
                return;
            }
            // Answered once the client has it; whether it is shown is the app's matter.
            result->success(services_.localPushFeed && services_.localPushFeed->deliver(*payload));
        });
}

void HostChannels::setupScreenCaptureChannel() {
    MethodChannel(messenger_, kScreenCaptureChannel)
        .setMethodCallHandler([this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            if (call.method == QLatin1String("hasAccess")) {
                result->success(services_.screenCaptureAccess->hasAccess());
            } else if (call.method == QLatin1String("requestAccess")) {
                result->success(services_.screenCaptureAccess->requestAccess());
            } else {
                result->notImplemented();
            }
        });
}

void HostChannels::initPushy(const MethodCall& call, std::unique_ptr<MethodResult> result) {
    Q_ASSERT(QThread::currentThread() == thread());
    // Anything but a non-empty string under "appId" means: no app id.
    const QString* appId = call.argument(QStringLiteral("appId")).getIf<QString>();

    // The client before, if any, goes without being unregistered.
    pushy_ = services_.pushClientFactory();
    if (!pushy_) {
        result->error(QStringLiteral("PUSHY_REGISTER_FAILED"),
                      QStringLiteral("No push client on this system"));
        return;
    }
    if (appId && !appId->isEmpty()) {
        pushy_->setAppId(*appId);
    }

    // The client reports on a thread of its choosing and may outlive this
    // object: hop to the UI thread through the messenger's handle, which
    // drops the work once the messenger is gone.
    const MessengerHandle uiThread = messenger_->handle();
    pushy_->setNotificationHandler(
        [uiThread, self = QPointer<HostChannels>(this)](const EncodableMap& payload) {
            uiThread.post([self, payload](BinaryMessenger&) {
                if (self) {
                    self->deliverPush(payload);
                }
            });
        });
    // The answer does not depend on this object: a registration that ends
    // after it goes still answers while the messenger lives.
    pushy_->registerDevice([uiThread, result = pending(std::move(result))](
                               const std::optional<QString>& error, const QString& token) {
        uiThread.post([result, error, token](BinaryMessenger&) {
            std::unique_ptr<MethodResult> reply = take(result);
            if (!reply) {
                return;
            }
            if (error) {
                reply->error(QStringLiteral("PUSHY_REGISTER_FAILED"), *error);
            } else {
                reply->success(token);
            }
        });
    });
}

void HostChannels::deliverPush(const EncodableMap& payload) {
    // Nobody listening: the push is dropped, not kept for a later listener.
    if (eventSink_) {
        eventSink_->success(payload);
    }
}
