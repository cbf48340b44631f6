#include "binary_messenger.h"

#include <QDebug>
#include <QThread>

#include <atomic>

namespace {

// Shared by every copy of the reply callback a handler receives, so "once"
// holds across copies and threads.
struct PendingReply {
    MessengerHandle messenger;
    QString channel;
    BinaryReply reply;
    std::atomic<bool> done{false};

    ~PendingReply() {
        if (done.load() || !reply) {
            return;
        }
        qWarning().noquote() << "[BinaryMessenger] handler on" << channel
                             << "dropped its reply without answering";
        // The sender's callback may hold UI-thread objects: release it there.
        messenger.post([reply = std::move(reply)](BinaryMessenger&) {});
    }

    void complete(std::optional<QByteArray> message) {
        if (done.exchange(true)) {
            qWarning().noquote() << "[BinaryMessenger] second reply on" << channel << "ignored";
            return;
        }
        if (!reply) {
            return;
        }
        messenger.post([reply = std::move(reply), message = std::move(message)](BinaryMessenger&) {
            reply(message);
        });
    }
};

} // namespace

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent), handle_(this) {
}

BinaryMessenger::~BinaryMessenger() {
    handle_.detach();
    // Children (event channel endpoints among them) go while the messenger is
    // still whole, since they unregister handlers and send on their way out.
    while (!children().isEmpty()) {
        delete children().constFirst();
    }
}

void BinaryMessenger::send(const QString& channel, const QByteArray& message, BinaryReply reply) {
    handle_.send(channel, message, std::move(reply));
}

void BinaryMessenger::setMessageHandler(const QString& channel, BinaryMessageHandler handler) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (handler) {
        handlers_.insert(channel, std::move(handler));
    } else {
        handlers_.remove(channel);
    }
}

bool BinaryMessenger::hasMessageHandler(const QString& channel) const {
    return handlers_.contains(channel);
}

void BinaryMessenger::dispatch(const QString& channel, const QByteArray& message,
                               BinaryReply reply) {
    Q_ASSERT(QThread::currentThread() == thread());
    const auto it = handlers_.constFind(channel);
    if (it == handlers_.constEnd()) {
        if (reply) {
            reply(std::nullopt);
        }
        return;
    }
    // A copy, since the handler may replace or remove itself while it runs.
    const BinaryMessageHandler handler = it.value();
    auto pending = std::make_shared<PendingReply>();
    pending->messenger = handle_;
    pending->channel = channel;
    pending->reply = std::move(reply);
    handler(message,
            [pending](std::optional<QByteArray> answer) { pending->complete(std::move(answer)); });
}
