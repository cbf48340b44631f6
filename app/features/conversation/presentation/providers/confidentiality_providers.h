#pragma once

#include "features/conversation/presentation/providers/confidentiality_activation_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_intro_step_notifier.h"

// Confidential conversations: the session's confidential set, each conversation's content
// permissions derived from it, whether the screen must not be captured now, and the
// providers behind the activation side sheet.

#include "core/types/result.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_permission_policy.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <variant>

class ProviderContainer;
class Ref;
class ScreenCaptureGuard;

// Not auto-disposed; starts empty each session and relearns from the conversation lists.
extern const NotifierProvider<ConversationConfidentialityNotifier>
    conversationConfidentialityProvider;

// Whether the slug is confidential. Its value changes only with that slug's membership, so
// other slugs joining the set do not reach its readers.
extern const ProviderFamily<bool, QString> isConversationConfidentialProvider;

// All false for a confidential conversation, all true otherwise.
extern const ProviderFamily<ConversationPermissionPolicy, QString>
    conversationPermissionPolicyProvider;

// The slug's policy, watched; everything allowed without a slug.
ConversationPermissionPolicy conversationPolicyOf(Ref& ref, const std::optional<QString>& slug);
ConversationPermissionPolicy conversationPolicyOf(ProviderContainer& container,
                                                  const std::optional<QString>& slug);

extern const NotifierProviderFamily<ConfidentialityIntroStepNotifier, QString>
    confidentialityIntroStepProvider;

extern const NotifierProviderFamily<ConfidentialityActivationNotifier, QString>
    confidentialityActivationProvider;

// The switch the screen-capture flag drives; the process-wide guard unless replaced.
extern const Provider<ScreenCaptureGuard*> screenCaptureGuardProvider;

// True while the active conversation must not be captured; false with none active.
extern const Provider<bool> screenCaptureProtectionProvider;

// No value: its disposal (a session reset disposes the container) releases the guard, so
// an operating-system capture block never outlives the session.
extern const Provider<std::monostate> screenCaptureSessionReleaseProvider;
