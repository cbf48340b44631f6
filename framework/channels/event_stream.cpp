/*
 * Passes a stored channel and arguments to the endpoint on each listen, copying the arguments so
 * the same stream can be listened to again; without a messenger the subscription is empty and no
 * callback runs.
 */
#include "event_stream.h"

#include "binary_messenger.h"
#include "event_channel_endpoint.h"

EventStream::EventStream(BinaryMessenger* messenger, QString channel, EncodableValue arguments)
    : messenger_(messenger), channel_(std::move(channel)), arguments_(std::move(arguments)) {
}

EventSubscription EventStream::listen(EventCallback onEvent, EventErrorCallback onError,
                                      EventDoneCallback onDone, QObject* context) const {
    if (!messenger_) {
        return {};
    }
    return EventSubscription(EventChannelEndpoint::obtain(messenger_, channel_)
                                 ->listen(arguments_, std::move(onEvent), std::move(onError),
                                          std::move(onDone), context));
}
