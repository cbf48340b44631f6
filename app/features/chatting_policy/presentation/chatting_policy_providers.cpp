/*
 * Works out who may chat with whom in a chain: the loaded company settings give the policy text,
 * the text gives a restricted flag, and the flag with both members' system roles gives the answer.
 * Each step watches the one before it, so a change in the settings or the session reaches the
 * answer. The page's edit state is not part of this chain, so an unsaved choice on the page has no
 * effect here.
 */
#include "features/chatting_policy/presentation/chatting_policy_providers.h"

#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_providers.h"
#include "features/role_permission/domain/entities/system_role_type.h"

#include "framework/state/async_value.h"

const NotifierProvider<ChattingPolicyNotifier> chattingPolicyProvider({.name = "chattingPolicy",
                                                                       .autoDispose = true});

const Provider<std::optional<QString>> companyChattingPolicyProvider(
    [](Ref& ref) -> std::optional<QString> {
        // Keeps "not loaded yet" apart from "loaded without this setting"; only the second may
        // fall back to the default below.
        if (!ref.watch(companySettingsProvider).state().hasValue()) {
            return std::nullopt;
        }
        return readCompanySetting(ref, QString::fromLatin1(company_setting_keys::chattingPolicy))
            .value_or(QString::fromLatin1(company_setting_keys::chattingPolicyDefault));
    },
    {.name = "companyChattingPolicy"});

const Provider<bool> isChattingRestrictedProvider(
    [](Ref& ref) {
        // An empty optional is unequal to every text, which is why a policy still loading, like an
        // unknown text, comes out as restricted.
        return ref.watch(companyChattingPolicyProvider) !=
               QString::fromLatin1(company_setting_keys::chattingPolicyDefault);
    },
    {.name = "isChattingRestricted"});

const Provider<std::optional<QString>> ownSystemRoleKeyProvider(
    [](Ref& ref) -> std::optional<QString> {
        const std::optional<Company>& company = ref.watch(sessionProvider).state().currentCompany;
        if (!company || !company->role) {
            return std::nullopt;
        }
        return company->role->systemType;
    },
    {.name = "ownSystemRoleKey"});

const ProviderFamily<bool, QString> canStartDirectChatProvider(
    [](Ref& ref, const QString& peerRole) {
        // With an open policy the function ends here, before the own role is watched or the peer's
        // role is looked at.
        if (!ref.watch(isChattingRestrictedProvider)) {
            return true;
        }
        const std::optional<QString> own = ref.watch(ownSystemRoleKeyProvider);
        // The family key cannot be absent, so an empty text stands for no role and becomes
        // nullopt, the same form a missing own role has.
        return SystemRoleType::canStartPersonalChat(
            own, peerRole.isEmpty() ? std::nullopt : std::optional<QString>(peerRole));
    },
    {.name = "canStartDirectChat", .autoDispose = true});
