/*
 * Serves both sides of an event channel through one message handler per channel name. Bytes that
 * decode as a method call go to the stream handler side; all others are treated as events for the
 * listener. stream_ and listener_ hold the current stream and listener, and code still holding an
 * older one learns that it is stale from the active flag or by comparing pointers. There are no
 * locks around these members, so the endpoint must be used on the messenger's thread. It is
 * released once neither a listen handler nor a listener remains.
 */
#include "event_channel_endpoint.h"

#include "binary_messenger.h"
#include "standard_method_codec.h"

#include <QDebug>
#include <QThread>

namespace {

// The object name doubles as the lookup key in obtain(), so the constructor and the search must
// build it the same way.
QString objectNameFor(const QString& channel) {
    return QStringLiteral("EventChannel:") + channel;
}

QString listenMethod() {
    return QStringLiteral("listen");
}

QString cancelMethod() {
    return QStringLiteral("cancel");
}

QByteArray errorEnvelope(const StreamHandlerError& error) {
    return StandardMethodCodec::encodeErrorEnvelope(error.code, error.message, error.details);
}

} // namespace

// Finds the endpoint among the messenger's direct children, so no separate registry is needed.
// Both the search and the creation of a child belong on the messenger's thread, hence the
// assertion. A null messenger is not accepted; callers check first.
EventChannelEndpoint* EventChannelEndpoint::obtain(BinaryMessenger* messenger,
                                                   const QString& channel) {
    Q_ASSERT(QThread::currentThread() == messenger->thread());
    if (auto* existing = messenger->findChild<EventChannelEndpoint*>(objectNameFor(channel),
                                                                     Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new EventChannelEndpoint(messenger, channel);
}

EventChannelEndpoint::EventChannelEndpoint(BinaryMessenger* messenger, const QString& channel)
    : QObject(messenger), channel_(channel) {
    setObjectName(objectNameFor(channel));
    // The messenger keeps this function, which may outlast the endpoint, so it holds a guarded
    // pointer instead of a bare this.
    messenger->setMessageHandler(channel, [self = QPointer<EventChannelEndpoint>(this)](
                                              const QByteArray& message, BinaryReply reply) {
        if (self) {
            self->handleMessage(message, std::move(reply));
        }
    });
}

BinaryMessenger* EventChannelEndpoint::messenger() const {
    // The constructor makes the messenger the parent, so the cast holds as long as nobody
    // reparents the endpoint.
    return static_cast<BinaryMessenger*>(parent());
}

void EventChannelEndpoint::setStreamHandler(StreamListenHandler onListen,
                                            StreamCancelHandler onCancel) {
    silenceStream();
    onListen_ = std::move(onListen);
    // A cancel handler is kept only together with a listen handler, which lets releaseIfUnused()
    // look at onListen_ alone.
    onCancel_ = onListen_ ? std::move(onCancel) : StreamCancelHandler();
    releaseIfUnused();
}

std::shared_ptr<EventListenerState> EventChannelEndpoint::listen(EncodableValue arguments,
                                                                 EventCallback onEvent,
                                                                 EventErrorCallback onError,
                                                                 EventDoneCallback onDone,
                                                                 QObject* context) {
    // The previous listener is replaced without a "cancel": the handler side
    // cancels its stream itself when the new "listen" arrives.
    dropListener();
    auto listener = std::make_shared<EventListenerState>();
    listener->endpoint = this;
    listener->arguments = std::move(arguments);
    listener->onEvent = std::move(onEvent);
    listener->onError = std::move(onError);
    listener->onDone = std::move(onDone);
    listener->context = context;
    // Once the context is destroyed its QPointer reads null, just as if none had been given. This
    // flag keeps the two cases apart for canCall().
    listener->bound = context != nullptr;
    if (context) {
        // The weak capture keeps the connection from owning the listener. If the listener has been
        // replaced by then, cancel() ignores it.
        listener->contextConnection =
            connect(context, &QObject::destroyed, this,
                    [this, weak = std::weak_ptr<EventListenerState>(listener)] {
                        if (auto current = weak.lock()) {
                            cancel(current);
                        }
                    });
    }
    // Made current before the call goes out, because events and the reply are accepted only for
    // the listener stored here.
    listener_ = listener;
    messenger()->send(
        channel_, StandardMethodCodec::encodeMethodCall({listenMethod(), listener->arguments}),
        [self = QPointer<EventChannelEndpoint>(this),
         weak = std::weak_ptr<EventListenerState>(listener)](std::optional<QByteArray> reply) {
            auto current = weak.lock();
            if (self && current) {
                self->handleListenReply(current, reply);
            }
        });
    return listener;
}

// Acts only for the current listener, so cancelling a replaced subscription cannot end its
// successor's stream. The caller must pass a pointer of its own and not listener_ itself, because
// dropListener() resets that member before the arguments are read.
void EventChannelEndpoint::cancel(const std::shared_ptr<EventListenerState>& listener) {
    if (!listener || listener_ != listener) {
        return;
    }
    dropListener();
    messenger()->send(channel_,
                      StandardMethodCodec::encodeMethodCall({cancelMethod(), listener->arguments}));
    releaseIfUnused();
}

bool EventChannelEndpoint::isCurrent(const EventListenerState* listener) const {
    return listener && listener_.get() == listener;
}

void EventChannelEndpoint::handleMessage(const QByteArray& message, BinaryReply reply) {
    // A call starts with its method name (a string); an event is an envelope,
    // whose first byte never encodes a string, or empty for the end.
    if (std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(message)) {
        handleCall(*call, reply);
    } else {
        handleEvent(message);
    }
}

void EventChannelEndpoint::handleCall(const MethodCall& call, const BinaryReply& reply) {
    if (!onListen_) {
        // Only a listener lives here: to the caller, nobody handles the channel.
        reply(std::nullopt);
        return;
    }
    // Copies, because either handler may call setStreamHandler() while it runs, which would
    // otherwise destroy the function being executed.
    const StreamListenHandler onListen = onListen_;
    const StreamCancelHandler onCancel = onCancel_;
    if (call.method == listenMethod()) {
        // With stream A active, a second listen clears A's flag, calls onCancel with null, then
        // creates B. If onCancel returns an error it is only logged and B still starts.
        if (stream_ && stream_->active.load()) {
            silenceStream();
            if (onCancel) {
                if (std::optional<StreamHandlerError> error = onCancel(EncodableValue())) {
                    qWarning().noquote() << "[EventChannel] cancelling the stream on" << channel_
                                         << "before a new listen failed:" << error->code;
                }
            }
        }
        // The local pointer matters after onListen returns: the handler may have replaced stream_
        // meanwhile, and a failure must switch off this stream, not the newer one.
        auto stream = std::make_shared<EventStreamState>();
        stream_ = stream;
        std::optional<StreamHandlerError> error = onListen(
            call.arguments,
            std::unique_ptr<EventSink>(new EventSink(messenger()->handle(), channel_, stream)));
        if (error) {
            stream->active.store(false);
            reply(errorEnvelope(*error));
        } else {
            reply(StandardMethodCodec::encodeSuccessEnvelope());
        }
        return;
    }
    if (call.method == cancelMethod()) {
        // A stream that ended by itself or failed to listen may still sit in stream_ with its flag
        // cleared, so both the pointer and the flag are tested.
        if (!stream_ || !stream_->active.load()) {
            reply(StandardMethodCodec::encodeErrorEnvelope(
                QStringLiteral("error"), QStringLiteral("No active stream to cancel")));
            return;
        }
        // Silenced before onCancel runs, so events the handler emits while cleaning up are
        // dropped.
        silenceStream();
        std::optional<StreamHandlerError> error =
            onCancel ? onCancel(call.arguments) : std::nullopt;
        reply(error ? errorEnvelope(*error) : StandardMethodCodec::encodeSuccessEnvelope());
        return;
    }
    // An empty reply means the method is not implemented; handleListenReply() reads it that way.
    reply(QByteArray());
}

void EventChannelEndpoint::handleEvent(const QByteArray& message) {
    // Held locally: a callback may cancel, listen again or destroy the context.
    const std::shared_ptr<EventListenerState> listener = listener_;
    if (!listener || !listener->canCall()) {
        return;
    }
    if (message.isEmpty()) {
        // The listener is dropped and the endpoint released before onDone runs, so the
        // subscription already reads as inactive there and the callback can listen again. If the
        // endpoint was released, that listen gets a fresh one from obtain().
        dropListener();
        releaseIfUnused();
        if (listener->onDone) {
            listener->onDone();
        }
        return;
    }
    std::optional<MethodCallOutcome> event = StandardMethodCodec::decodeEnvelope(message);
    if (!event) {
        qWarning().noquote() << "[EventChannel] undecodable event on" << channel_ << "dropped";
        return;
    }
    // An error envelope is an event like any other: it reaches onError and leaves the listener in
    // place.
    if (event->isSuccess()) {
        if (listener->onEvent) {
            listener->onEvent(event->result());
        }
    } else if (listener->onError) {
        listener->onError(event->errorCode(), event->errorMessage(), event->errorDetails());
    }
}

// Reports only failures, and only to the listener that is still current. No reply becomes
// missing_plugin, an empty one not_implemented, an undecodable one malformed_reply, and an error
// envelope keeps the handler's own code. A success passes silently.
void EventChannelEndpoint::handleListenReply(const std::shared_ptr<EventListenerState>& listener,
                                             const std::optional<QByteArray>& reply) {
    if (listener_ != listener || !listener->canCall() || !listener->onError) {
        return;
    }
    if (!reply) {
        const MethodCallOutcome missing = MethodCallOutcome::missingPlugin(channel_);
        listener->onError(missing.errorCode(), missing.errorMessage(), {});
        return;
    }
    if (reply->isEmpty()) {
        listener->onError(MethodCallOutcome::notImplementedCode(),
                          QStringLiteral("listen is not implemented on channel %1").arg(channel_),
                          {});
        return;
    }
    std::optional<MethodCallOutcome> outcome = StandardMethodCodec::decodeEnvelope(*reply);
    if (!outcome) {
        listener->onError(
            QStringLiteral("malformed_reply"),
            QStringLiteral("The reply to listen on channel %1 did not decode").arg(channel_), {});
    } else if (!outcome->isSuccess()) {
        listener->onError(outcome->errorCode(), outcome->errorMessage(), outcome->errorDetails());
    }
}

// The sinks share this state, so clearing the flag also stops events that are queued but not yet
// sent. Resetting the pointer alone would leave them running.
void EventChannelEndpoint::silenceStream() {
    if (stream_) {
        stream_->active.store(false);
        stream_.reset();
    }
}

void EventChannelEndpoint::dropListener() {
    if (listener_) {
        disconnect(listener_->contextConnection);
        listener_.reset();
    }
}

// An empty object name marks an endpoint that has already been released, so a repeated call does
// nothing.
void EventChannelEndpoint::releaseIfUnused() {
    if (onListen_ || listener_ || objectName().isEmpty()) {
        return;
    }
    // The handler is removed now and not on deletion, since by then a new endpoint for the same
    // channel may have registered its own, which a late removal would wipe out.
    messenger()->setMessageHandler(channel_, {});
    // Out of obtain()'s sight at once; deleted later since a callback of ours may be running.
    setObjectName(QString());
    deleteLater();
}
