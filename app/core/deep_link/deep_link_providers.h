#pragma once

#include "core/deep_link/share_payload.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <optional>
#include <variant>

template <class T> class OptionalStateNotifier : public Notifier<std::optional<T>> {
public:
    void set(std::optional<T> value) { this->setState(std::move(value)); }

protected:
    std::optional<T> build(Ref&) override { return std::nullopt; }
};

// The share that has just arrived for the signed-in user; the main layout takes it.
extern const NotifierProvider<OptionalStateNotifier<SharePayload>> incomingSharePayloadProvider;
// A share assigned to a conversation; that conversation's composer clears it.
extern const NotifierProvider<OptionalStateNotifier<PendingSharedPayload>>
    pendingSharedPayloadProvider;

// While alive they handle calendar links and shares. Nothing delivers links or shares to
// the app yet, so they listen to nothing.
extern const Provider<std::monostate> deepLinkListenerProvider;
extern const Provider<std::monostate> shareIntentListenerProvider;
