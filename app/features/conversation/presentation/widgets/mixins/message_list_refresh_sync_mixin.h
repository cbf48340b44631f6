#pragma once

#include "framework/state/provider_subscription.h"

#include <QString>

class ProviderContainer;

// Reloads a page's messages after a socket reconnect (a silent refresh) or after the local
// caches were cleared.
class MessageListRefreshSync {
public:
    virtual ~MessageListRefreshSync();

    // A new call (another slug) replaces the listeners.
    void registerMessageListRefreshSync(const QString& slug);

protected:
    explicit MessageListRefreshSync(ProviderContainer& container);

private:
    ProviderContainer& refreshContainer_;
    ProviderSubscription reconnectListener_;
    ProviderSubscription cacheClearedListener_;
};
