#pragma once

#include "channels_export.h"
#include "encodable_value.h"
#include "event_sink.h"
#include "event_stream.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class BinaryMessenger;

struct StreamHandlerError {
    QString code;
    QString message;
    EncodableValue details;
};

using StreamListenHandler = std::function<std::optional<StreamHandlerError>(
    const EncodableValue& arguments, std::unique_ptr<EventSink> events)>;
using StreamCancelHandler =
    std::function<std::optional<StreamHandlerError>(const EncodableValue& arguments)>;

// A stream of events from a handler (host or plug-in) to a listener (App),
// with Flutter's protocol: "listen" and "cancel" method calls on the channel,
// events back on the same channel name as success envelopes, errors as error
// envelopes, the end of the stream as an empty message. Both sides may sit on
// one messenger; the channel tells calls and events apart by their encoding.
// A cheap value used on the UI thread; only the EventSink travels.
class CHANNELS_EXPORT EventChannel {
public:
    EventChannel(BinaryMessenger* messenger, QString name);

    const QString& name() const { return name_; }

    // Handler side. A "listen" while a stream is active cancels it first
    // (onCancel with null arguments), as Flutter does. Replacing or clearing
    // the handler (an empty onListen) silences the active stream's sink
    // without calling onCancel. An error from onListen fails the listen.
    void setStreamHandler(StreamListenHandler onListen, StreamCancelHandler onCancel = {}) const;

    // Listener side.
    EventStream receiveBroadcastStream(EncodableValue arguments = {}) const;

private:
    QPointer<BinaryMessenger> messenger_;
    QString name_;
};
