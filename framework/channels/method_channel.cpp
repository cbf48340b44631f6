/*
 * Sends method calls as encoded messages and turns the raw replies into outcomes, by callback or
 * by coroutine. The coroutine form is built on the callback form, so both read replies through
 * outcomeOf(). On the handler side, incoming messages are decoded before the handler sees them,
 * and the reply function moves into the MethodResult it receives.
 */
#include "method_channel.h"

#include "binary_messenger.h"
#include "standard_method_codec.h"

#include <QDebug>

#include <qcoro/qcorotask.h>

#include <coroutine>

namespace {

// Tells three replies apart before the result can be trusted as an envelope: none means no
// handler, an empty one means the method is not implemented, and anything else must decode or
// becomes malformed_reply. The empty case has to be tested before decoding, or it would not be
// told apart from a damaged reply.
MethodCallOutcome outcomeOf(const QString& channel, const QString& method,
                            const std::optional<QByteArray>& reply) {
    if (!reply) {
        return MethodCallOutcome::missingPlugin(channel);
    }
    if (reply->isEmpty()) {
        return MethodCallOutcome::notImplemented(
            QStringLiteral("%1 is not implemented on channel %2").arg(method, channel));
    }
    if (std::optional<MethodCallOutcome> outcome = StandardMethodCodec::decodeEnvelope(*reply)) {
        return std::move(*outcome);
    }
    return MethodCallOutcome::error(
        QStringLiteral("malformed_reply"),
        QStringLiteral("The reply to %1 on channel %2 did not decode").arg(method, channel));
}

// Suspends until the reply arrives. The reply is always queued, so the
// resume never happens inside await_suspend.
struct OutcomeAwaiter {
    // Not owned; it points at the copy inside the coroutine frame of invoke(), which lives as long
    // as this awaiter.
    const MethodChannel* channel;
    QString method;
    EncodableValue arguments;
    MethodCallOutcome outcome;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        channel->invokeMethod(method, arguments, [this, handle](const MethodCallOutcome& result) {
            // Stored before resuming, because the resumed coroutine may finish and destroy this
            // awaiter. Nothing may touch the members after resume().
            outcome = result;
            handle.resume();
        });
    }
    MethodCallOutcome await_resume() { return std::move(outcome); }
};

} // namespace

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name)
    : messenger_(messenger), name_(std::move(name)) {
}

void MethodChannel::invokeMethod(const QString& method, const EncodableValue& arguments,
                                 ResultCallback callback, QObject* context) const {
    if (!messenger_) {
        qWarning().noquote() << "[MethodChannel]" << name_ << "has no messenger; dropped" << method;
        return;
    }
    // Stays empty when there is no callback, so the call is sent without asking for an answer.
    BinaryReply reply;
    if (callback) {
        reply = [callback = std::move(callback), context = QPointer<QObject>(context),
                 bound = context != nullptr, channel = name_,
                 method](std::optional<QByteArray> answer) {
            // A context that was given but has died suppresses the callback; with no context at
            // all, bound is false and the callback runs.
            if (bound && !context) {
                return;
            }
            callback(outcomeOf(channel, method, answer));
        };
    }
    messenger_->send(name_, StandardMethodCodec::encodeMethodCall({method, arguments}),
                     std::move(reply));
}

QCoro::Task<MethodCallOutcome> MethodChannel::invoke(QString method,
                                                     EncodableValue arguments) const {
    // Copies, so the coroutine does not depend on this channel object living on.
    const MethodChannel channel = *this;
    // Checked here because invokeMethod() returns without calling back when there is no messenger,
    // which would leave the coroutine suspended for good.
    if (!channel.messenger_) {
        co_return MethodCallOutcome::missingPlugin(channel.name_);
    }
    // A named awaiter: GCC 12 destroys some temporaries of a co_await expression twice.
    OutcomeAwaiter awaiter{&channel, std::move(method), std::move(arguments), {}};
    co_return co_await awaiter;
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    if (!messenger_) {
        return;
    }
    // An empty handler must not reach the lambda below: the wrapper itself would count as a
    // handler, and calling the empty function inside would throw.
    if (!handler) {
        messenger_->setMessageHandler(name_, {});
        return;
    }
    messenger_->setMessageHandler(name_, [handler = std::move(handler), channel = name_](
                                             const QByteArray& message, BinaryReply reply) {
        std::optional<MethodCall> call = StandardMethodCodec::decodeMethodCall(message);
        if (!call) {
            qWarning().noquote() << "[MethodChannel] undecodable call on" << channel;
            reply(StandardMethodCodec::encodeErrorEnvelope(
                QStringLiteral("malformed_call"),
                QStringLiteral("The call on channel %1 did not decode").arg(channel)));
            return;
        }
        // The handler owns the result and may keep it to answer after returning.
        handler(*call, std::make_unique<MethodResult>(std::move(reply)));
    });
}
