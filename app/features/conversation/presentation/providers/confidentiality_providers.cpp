/*
 * Connects the set of confidential slugs to what the interface allows. Membership of a slug
 * becomes a boolean, the boolean becomes a permission policy, and the active conversation's policy
 * becomes the capture flag; each step watches the one before it, so a change travels down the
 * chain. Activation runs the other way: the side sheet's notifier asks the set's notifier to send
 * the request and keeps just its own busy flag and error.
 */
#include "features/conversation/presentation/providers/confidentiality_providers.h"

#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "utils/screen_capture/screen_capture_guard.h"

#include "framework/state/provider_container.h"

namespace {

constexpr ConversationPermissionPolicy kEverythingAllowed{true, true, true, true};
constexpr ConversationPermissionPolicy kNothingAllowed{false, false, false, false};

// Queued on the guard, which runs its operations in call order; nothing waits here.
void startGuardOperation(QCoro::Task<void> operation) {
    Q_UNUSED(operation);
}

} // namespace

const NotifierProvider<ConversationConfidentialityNotifier>
    conversationConfidentialityProvider({.name = "conversationConfidentiality"});

const ProviderFamily<bool, QString> isConversationConfidentialProvider(
    [](Ref& ref, const QString& slug) {
        return ref.watch(conversationConfidentialityProvider).state().contains(slug);
    },
    {.name = "isConversationConfidential", .autoDispose = true});

const ProviderFamily<ConversationPermissionPolicy, QString> conversationPermissionPolicyProvider(
    [](Ref& ref, const QString& slug) {
        return ref.watch(isConversationConfidentialProvider(slug)) ? kNothingAllowed
                                                                   : kEverythingAllowed;
    },
    {.name = "conversationPermissionPolicy"});

// For use while a provider builds: the watch makes that provider recompute when the policy
// changes.
ConversationPermissionPolicy conversationPolicyOf(Ref& ref, const std::optional<QString>& slug) {
    return slug ? ref.watch(conversationPermissionPolicyProvider(*slug)) : kEverythingAllowed;
}

// Reads the policy once and subscribes to nothing, so a caller that acts later has to ask again.
ConversationPermissionPolicy conversationPolicyOf(ProviderContainer& container,
                                                  const std::optional<QString>& slug) {
    return slug ? container.read(conversationPermissionPolicyProvider(*slug)) : kEverythingAllowed;
}

const NotifierProviderFamily<ConfidentialityIntroStepNotifier, QString>
    confidentialityIntroStepProvider({.name = "confidentialityIntroStep", .autoDispose = true});

QCoro::Task<void> ConfidentialityActivationNotifier::activate() {
    if (state().isActivating) {
        co_return;
    }
    // Set before the first wait, so that a second call made while the request runs returns at the
    // test above. It also drops the error of the previous attempt.
    setState(state().copyWith(true));
    // The side sheet may be closed during the request, which disposes this notifier. The token is
    // then false, and state() must not be used after the wait.
    const LifetimeToken alive = guard();
    ConversationConfidentialityNotifier& confidentiality =
        ref().read(conversationConfidentialityProvider);
    QCoro::Task<Result<void>> activation = confidentiality.activateOnServer(slug_);
    const Result<void> result = co_await activation;
    if (!alive) {
        co_return;
    }
    // error() is empty after a success, so this one line ends the busy phase and either stores the
    // refusal or leaves no error.
    setState(state().copyWith(false, result.error()));
}

const NotifierProviderFamily<ConfidentialityActivationNotifier, QString>
    confidentialityActivationProvider({.name = "confidentialityActivation", .autoDispose = true});

const Provider<ScreenCaptureGuard*>
    screenCaptureGuardProvider([](Ref&) { return &ScreenCaptureGuard::instance(); },
                               {.name = "screenCaptureGuard"});

const Provider<bool> screenCaptureProtectionProvider(
    [](Ref& ref) {
        const std::optional<QString> active = ref.watch(activeConversationProvider).state();
        if (!active) {
            return false;
        }
        return !ref.watch(conversationPermissionPolicyProvider(*active)).allowsScreenCapture;
    },
    {.name = "screenCaptureProtection"});

const Provider<std::monostate> screenCaptureSessionReleaseProvider(
    [](Ref& ref) {
        ScreenCaptureGuard* guard = ref.read(screenCaptureGuardProvider);
        // The pointer is captured while building, so the disposal callback needs no provider
        // lookup at a time when the container itself may be going away.
        ref.onDispose([guard] { startGuardOperation(guard->release()); });
        return std::monostate{};
    },
    {.name = "screenCaptureSessionRelease"});
