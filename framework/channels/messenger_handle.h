#pragma once

#include "channels_export.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BinaryMessenger;

using BinaryReply = std::function<void(std::optional<QByteArray> reply)>;

// A copyable handle that any thread may keep to reach a BinaryMessenger on its
// own thread (the UI thread) for as long as the messenger lives. Work posted
// after the messenger is gone, or still queued when it goes, is dropped, so
// worker threads never touch a dead messenger.
class CHANNELS_EXPORT MessengerHandle {
public:
    MessengerHandle() = default;

    // Queues `work` to run on the messenger's thread. False when the messenger is gone.
    bool post(std::function<void(BinaryMessenger&)> work) const;
    // BinaryMessenger::send from any thread.
    bool send(const QString& channel, const QByteArray& message, BinaryReply reply = {}) const;

private:
    friend class BinaryMessenger;
    struct Core;

    explicit MessengerHandle(BinaryMessenger* owner);
    // Called by the messenger's destructor; later posts are dropped.
    void detach() const;

    std::shared_ptr<Core> core_;
};
