#pragma once

#include "framework/state/provider_subscription.h"

#include <optional>

class ProviderContainer;

// Keeps the signed-in user's avatar downloading into the file cache while a page lives:
// the chat and report pages start it when they open and dispose it when they close.
class AvatarPrewarmMixin {
public:
    // Subscribes to the cached file of the user's avatar when it is a web address.
    void startAvatarPrewarm(ProviderContainer& container);
    void disposeAvatarPrewarm();
    bool isAvatarPrewarming() const { return subscription_.has_value(); }

private:
    std::optional<ProviderSubscription> subscription_;
};
