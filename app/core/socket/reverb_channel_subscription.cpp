/*
 * Releases what one owner bound on the service, once, through state that copies of the handle
 * share.
 */
#include "core/socket/reverb_channel_subscription.h"

#include "core/socket/reverb_service.h"

ReverbChannelSubscription::ReverbChannelSubscription(std::weak_ptr<ReverbService> service,
                                                     QString channel, ReverbHandlerMap handlers)
    : data_(std::make_shared<Data>(
          Data{std::move(service), std::move(channel), std::move(handlers), false})) {
}

std::shared_ptr<ReverbService> ReverbChannelSubscription::service() const {
    return data_ ? data_->service.lock() : nullptr;
}

void ReverbChannelSubscription::dispose(bool unsubscribeChannel) const {
    if (!data_ || data_->disposed) {
        return;
    }
    // Set before any call into the service, so a nested or later dispose() through another copy
    // stops at the check above and cannot give back the channel's subscriber count twice.
    data_->disposed = true;
    const std::shared_ptr<ReverbService> service = data_->service.lock();
    if (!service) {
        return;
    }
    for (const auto& [event, handler] : data_->handlers) {
        service->unbind(data_->channel, event, handler);
    }
    if (unsubscribeChannel) {
        service->unsubscribe(data_->channel);
    }
}
