#pragma once

#include "channels_export.h"
#include "encodable_value.h"
#include "event_subscription.h"

#include <QPointer>

#include <functional>

class BinaryMessenger;

using EventCallback = std::function<void(const EncodableValue& event)>;
using EventErrorCallback =
    std::function<void(const QString& code, const QString& message, const EncodableValue& details)>;
using EventDoneCallback = std::function<void()>;

// The listening side of an EventChannel, from EventChannel::receiveBroadcastStream().
class CHANNELS_EXPORT EventStream {
public:
    // Sends "listen" with the stream's arguments; events, errors and the end of
    // the stream then arrive on the UI thread. A failed listen (the handler's
    // error, or no handler: code "missing_plugin") arrives through onError.
    // With a context, callbacks run only while it lives, and its destruction
    // cancels the subscription. A channel has one listener at a time: a new
    // listen replaces the previous one, which then stops receiving.
    EventSubscription listen(EventCallback onEvent, EventErrorCallback onError = {},
                             EventDoneCallback onDone = {}, QObject* context = nullptr) const;

private:
    friend class EventChannel;

    EventStream(BinaryMessenger* messenger, QString channel, EncodableValue arguments);

    QPointer<BinaryMessenger> messenger_;
    QString channel_;
    EncodableValue arguments_;
};
