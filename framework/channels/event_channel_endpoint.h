#pragma once

// Internal to the channels library: the one message handler behind an event
// channel name on a messenger, serving both the stream handler and the
// listener, since both sides of the app share the window's messenger.

#include "event_channel.h"

#include <QObject>

#include <atomic>

struct MethodCall;
class EventChannelEndpoint;

// One per "listen" on the handler side; the sinks of that stream hold it.
struct EventStreamState {
    // Cleared on the UI thread when the stream is cancelled, replaced or ended.
    std::atomic<bool> active{true};
};

// One per listen() on the listener side. UI thread only.
struct EventListenerState {
    QPointer<EventChannelEndpoint> endpoint;
    EncodableValue arguments;
    EventCallback onEvent;
    EventErrorCallback onError;
    EventDoneCallback onDone;
    QPointer<QObject> context;
    bool bound = false;
    QMetaObject::Connection contextConnection;

    bool canCall() const { return !bound || context; }
};

class EventChannelEndpoint : public QObject {
    Q_OBJECT

public:
    // The endpoint for `channel` on `messenger`, created on first use; a child of the messenger.
    static EventChannelEndpoint* obtain(BinaryMessenger* messenger, const QString& channel);

    void setStreamHandler(StreamListenHandler onListen, StreamCancelHandler onCancel);

    std::shared_ptr<EventListenerState> listen(EncodableValue arguments, EventCallback onEvent,
                                               EventErrorCallback onError, EventDoneCallback onDone,
                                               QObject* context);
    void cancel(const std::shared_ptr<EventListenerState>& listener);
    bool isCurrent(const EventListenerState* listener) const;

private:
    EventChannelEndpoint(BinaryMessenger* messenger, const QString& channel);

    BinaryMessenger* messenger() const;
    void handleMessage(const QByteArray& message, BinaryReply reply);
    void handleCall(const MethodCall& call, const BinaryReply& reply);
    void handleEvent(const QByteArray& message);
    void handleListenReply(const std::shared_ptr<EventListenerState>& listener,
                           const std::optional<QByteArray>& reply);
    void silenceStream();
    void dropListener();
    void releaseIfUnused();

    QString channel_;
    StreamListenHandler onListen_;
    StreamCancelHandler onCancel_;
    std::shared_ptr<EventStreamState> stream_;
    std::shared_ptr<EventListenerState> listener_;
};
