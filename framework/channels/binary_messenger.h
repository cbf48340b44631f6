#pragma once

#include "channels_export.h"
#include "messenger_handle.h"

#include <QHash>
#include <QObject>

using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// Carries encoded messages between the deliverables on named channels; the
// host creates one per window. Delivery is always queued on the messenger's
// thread (the UI thread), never inside the sender's call.
//
// A handler gets a reply callback that it may call later and from any thread,
// once: the reply reaches the sender on the UI thread. A second call is
// ignored with a warning. A handler that drops the callback without calling
// it delivers nothing to the sender (a warning is logged if the sender waited
// for a reply). A reply of nullopt means "no handler on this channel"; the
// messenger sends it itself when nobody handles the channel.
//
// Handlers are set on the UI thread. send() may be called from any thread
// while the messenger lives; threads that may outlive it use handle().
class CHANNELS_EXPORT BinaryMessenger : public QObject {
    Q_OBJECT

public:
    explicit BinaryMessenger(QObject* parent = nullptr);
    ~BinaryMessenger() override;

    void send(const QString& channel, const QByteArray& message, BinaryReply reply = {});
    // An empty handler removes the channel's handler.
    void setMessageHandler(const QString& channel, BinaryMessageHandler handler);
    bool hasMessageHandler(const QString& channel) const;

    MessengerHandle handle() const { return handle_; }

private:
    friend class MessengerHandle;

    void dispatch(const QString& channel, const QByteArray& message, BinaryReply reply);

    QHash<QString, BinaryMessageHandler> handlers_;
    MessengerHandle handle_;
};
