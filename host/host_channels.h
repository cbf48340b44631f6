#pragma once

#include "host_services.h"

#include <QObject>
#include <QPointer>

#include <memory>

class BinaryMessenger;
class EventSink;
struct MethodCall;
class MethodResult;

// The host's own channels: image picking, push registration and push
// notifications, screen-capture access. Set up once by the window, on the
// view's messenger, after the plug-ins. Lives and runs on the UI thread;
// whatever the push client reports from other threads is brought here first.
class HostChannels : public QObject {
    Q_OBJECT
public:
    HostChannels(BinaryMessenger* messenger, HostServices services, QObject* parent = nullptr);
    // Unregisters the channels; a registration still pending may still answer
    // while the messenger lives, pushes are dropped from now on.
    ~HostChannels() override;

    // In this order: the image picker, the push channels (with the local push
    // feed), screen capture.
    void setUp();

private:
    void setupFilePickerChannel();
    void setupPushyChannels();
    void setupScreenCaptureChannel();
    void initPushy(const MethodCall& call, std::unique_ptr<MethodResult> result);
    void deliverPush(const EncodableMap& payload);

    QPointer<BinaryMessenger> messenger_;
    HostServices services_;
    // The client of the latest "init_pushy"; none before the first.
    std::unique_ptr<PushClient> pushy_;
    // Held while the application listens for pushes.
    std::unique_ptr<EventSink> eventSink_;
};
