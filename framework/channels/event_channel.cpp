/*
 * Joins both sides of an event channel to the endpoint behind its name: setting a handler reaches
 * that endpoint at once, while a received stream sends nothing until it is listened to.
 */
#include "event_channel.h"

#include "binary_messenger.h"
#include "event_channel_endpoint.h"

EventChannel::EventChannel(BinaryMessenger* messenger, QString name)
    : messenger_(messenger), name_(std::move(name)) {
}

void EventChannel::setStreamHandler(StreamListenHandler onListen,
                                    StreamCancelHandler onCancel) const {
    if (!messenger_) {
        return;
    }
    EventChannelEndpoint::obtain(messenger_, name_)
        ->setStreamHandler(std::move(onListen), std::move(onCancel));
}

EventStream EventChannel::receiveBroadcastStream(EncodableValue arguments) const {
    return EventStream(messenger_, name_, std::move(arguments));
}
