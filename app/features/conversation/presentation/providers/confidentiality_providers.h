#pragma once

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

// The page shown by the introduction carousel of the activation side sheet.
class ConfidentialityIntroStepNotifier : public Notifier<int> {
public:
    explicit ConfidentialityIntroStepNotifier(const QString&) {}
    void set(int step) { setState(step); }

protected:
    int build(Ref&) override { return 0; }
};
extern const NotifierProviderFamily<ConfidentialityIntroStepNotifier, QString>
    confidentialityIntroStepProvider;

// The activation side sheet of one conversation: busy while its request runs, and the
// message of the last refusal.
struct ConfidentialityActivationState {
    bool isActivating = false;
    std::optional<QString> error;

    // The error is dropped unless given.
    ConfidentialityActivationState copyWith(bool activating,
                                            std::optional<QString> nextError = std::nullopt) const {
        return {activating, std::move(nextError)};
    }

    bool operator==(const ConfidentialityActivationState&) const = default;
};

class ConfidentialityActivationNotifier : public Notifier<ConfidentialityActivationState> {
public:
    explicit ConfidentialityActivationNotifier(QString slug) : slug_(std::move(slug)) {}

    // Ignored while busy. Completes when the server has answered.
    QCoro::Task<void> activate();

protected:
    ConfidentialityActivationState build(Ref&) override { return {}; }

private:
    QString slug_;
};
extern const NotifierProviderFamily<ConfidentialityActivationNotifier, QString>
    confidentialityActivationProvider;

// The switch the screen-capture flag drives; the process-wide guard unless replaced.
extern const Provider<ScreenCaptureGuard*> screenCaptureGuardProvider;

// True while the active conversation must not be captured; false with none active.
extern const Provider<bool> screenCaptureProtectionProvider;

// No value: its disposal (a session reset disposes the container) releases the guard, so
// an operating-system capture block never outlives the session.
extern const Provider<std::monostate> screenCaptureSessionReleaseProvider;
