#pragma once

#include "core/socket/reverb_event_handler.h"

#include <QString>

#include <memory>

class ReverbService;

// The handlers one owner bound on a channel, and the means to let them go. Copies share
// one handle: disposing any copy releases it once.
class ReverbChannelSubscription {
public:
    ReverbChannelSubscription() = default;
    ReverbChannelSubscription(std::weak_ptr<ReverbService> service, QString channel,
                              ReverbHandlerMap handlers);

    // Null once the service is gone.
    std::shared_ptr<ReverbService> service() const;
    const QString& channel() const { return data_->channel; }
    const ReverbHandlerMap& handlers() const { return data_->handlers; }
    bool isValid() const { return data_ != nullptr; }
    bool isDisposed() const { return !data_ || data_->disposed; }

    // Unbinds this handle's handlers; with `unsubscribeChannel` also releases the channel
    // (owners of a bindOnly handle pass false). Later calls do nothing.
    void dispose(bool unsubscribeChannel = true) const;

private:
    struct Data {
        std::weak_ptr<ReverbService> service;
        QString channel;
        ReverbHandlerMap handlers;
        bool disposed = false;
    };
    std::shared_ptr<Data> data_;
};
