#pragma once

#include "core/deep_link/share_payload.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <optional>
#include <variant>

template <class T> class OptionalStateNotifier : public Notifier<std::optional<T>> {
public:
    void set(std::optional<T> value) { this->setState(std::move(value)); }

protected:
    std::optional<T> build(Ref&) override { return std::nullopt; }
};

// The host's method channel of shared items: "getInitialShare" from the app, "onShare"
// from the host.
QString shareIntentChannelName();

// The share that has just arrived for the signed-in user; the main layout takes it.
extern const NotifierProvider<OptionalStateNotifier<SharePayload>> incomingSharePayloadProvider;
// A share assigned to a conversation; that conversation's composer clears it.
extern const NotifierProvider<OptionalStateNotifier<PendingSharedPayload>>
    pendingSharedPayloadProvider;

// While alive: the return from the Google Calendar linking flow ("velmora://calendar")
// reloads the calendar connection and says so in a toast.
extern const Provider<std::monostate> deepLinkListenerProvider;
// While alive: shares from the share channel (and the "velmora://share" doorbell) are
// offered to the signed-in user; one that arrives signed out waits for the next sign-in.
extern const Provider<std::monostate> shareIntentListenerProvider;
