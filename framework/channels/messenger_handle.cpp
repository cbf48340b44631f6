#include "messenger_handle.h"

#include "binary_messenger.h"

#include <mutex>

struct MessengerHandle::Core {
    std::mutex mutex;
    BinaryMessenger* owner = nullptr;
};

MessengerHandle::MessengerHandle(BinaryMessenger* owner) : core_(std::make_shared<Core>()) {
    core_->owner = owner;
}

void MessengerHandle::detach() const {
    std::lock_guard lock(core_->mutex);
    core_->owner = nullptr;
}

bool MessengerHandle::post(std::function<void(BinaryMessenger&)> work) const {
    if (!core_) {
        return false;
    }
    // Posting under the lock keeps the messenger alive until the event is queued;
    // its destructor (which takes the lock first) then discards the event with it.
    std::lock_guard lock(core_->mutex);
    BinaryMessenger* owner = core_->owner;
    if (!owner) {
        return false;
    }
    QMetaObject::invokeMethod(
        owner, [owner, work = std::move(work)] { work(*owner); }, Qt::QueuedConnection);
    return true;
}

bool MessengerHandle::send(const QString& channel, const QByteArray& message,
                           BinaryReply reply) const {
    return post([channel, message, reply = std::move(reply)](BinaryMessenger& messenger) mutable {
        messenger.dispatch(channel, message, std::move(reply));
    });
}
