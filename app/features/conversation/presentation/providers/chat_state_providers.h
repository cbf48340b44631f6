#pragma once

#include "features/conversation/presentation/providers/conversation_permission_policy.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QString>

#include <memory>
#include <optional>

class ConversationSyncQueue;

// The conversation's content permissions. Stand-in until the confidentiality state
// exists: whether a conversation is confidential is not known yet, so nothing is allowed.
extern const ProviderFamily<ConversationPermissionPolicy, QString>
    conversationPermissionPolicyProvider;

// The slug of the conversation open on screen, or none. The chat page sets it.
class ActiveConversationNotifier : public Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> slug) { setState(std::move(slug)); }

protected:
    std::optional<QString> build(Ref&) override { return std::nullopt; }
};
extern const NotifierProvider<ActiveConversationNotifier> activeConversationProvider;

// The session's one background catch-up queue, paused while the application is in the
// background; disposed with the provider.
extern const Provider<std::shared_ptr<ConversationSyncQueue>> conversationSyncQueueProvider;
