#pragma once

#include "features/chatting_policy/presentation/chatting_policy_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QString>

#include <optional>

// The chatting policy page's edit state; creating it starts the read, leaving the page
// disposes it unless a save still runs.
extern const NotifierProvider<ChattingPolicyNotifier> chattingPolicyProvider;

// The company's chatting policy: none until the settings have loaded, "non_restrict" when
// the company has no such setting, otherwise the stored text as it is.
extern const Provider<std::optional<QString>> companyChattingPolicyProvider;
// True unless the chatting policy is exactly "non_restrict" (so also while it loads).
extern const Provider<bool> isChattingRestrictedProvider;
// The signed-in user's system role key in the current company; none without one. Its
// watchers rebuild only when the key changes.
extern const Provider<std::optional<QString>> ownSystemRoleKeyProvider;
// Auto-dispose, keyed by the other member's system role key (empty for none): whether the
// signed-in user may start a direct chat with that member.
extern const ProviderFamily<bool, QString> canStartDirectChatProvider;
