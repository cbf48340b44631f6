/*
 * Encodes events on the calling thread and posts them to the messenger's thread. ended_ closes
 * this sink immediately, while the active flag is shared with the endpoint; testing it here merely
 * saves a useless post, as the posted work tests it again.
 */
#include "event_sink.h"

#include "binary_messenger.h"
#include "event_channel_endpoint.h"
#include "standard_method_codec.h"

EventSink::EventSink(MessengerHandle messenger, QString channel,
                     std::shared_ptr<EventStreamState> stream)
    : messenger_(std::move(messenger)), channel_(std::move(channel)), stream_(std::move(stream)) {
}

void EventSink::success(const EncodableValue& event) {
    send(StandardMethodCodec::encodeSuccessEnvelope(event), false);
}

void EventSink::error(const QString& code, const QString& message, const EncodableValue& details) {
    send(StandardMethodCodec::encodeErrorEnvelope(code, message, details), false);
}

void EventSink::endOfStream() {
    send(QByteArray(), true);
}

void EventSink::send(QByteArray message, bool last) {
    // The exchange lets just one of several concurrent endOfStream() calls through; ordinary
    // events only read the flag.
    if (last ? ended_.exchange(true) : ended_.load()) {
        return;
    }
    if (!stream_->active.load()) {
        return;
    }
    // Whether the stream is still wanted is decided on the UI thread, where
    // cancel and re-listen happen, so nothing slips out after them.
    messenger_.post([stream = stream_, channel = channel_, message = std::move(message),
                     last](BinaryMessenger& messenger) {
        if (!stream->active.load()) {
            return;
        }
        // Cleared before the end is sent, so a later listen does not call onCancel for a finished
        // stream.
        if (last) {
            stream->active.store(false);
        }
        messenger.send(channel, message);
    });
}
