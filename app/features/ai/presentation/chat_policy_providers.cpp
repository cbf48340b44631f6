/*
 * Derives chat permissions from the company settings and the user's own role. Two providers read
 * the stored policies, two more reduce them to yes or no, and the direct-chat family combines the
 * restriction with both members' roles. Until the settings have a value, both yes-or-no providers
 * give the stricter answer.
 */
#include "features/ai/presentation/chat_policy_providers.h"

#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/company_providers.h"
#include "features/role_permission/domain/entities/system_role_type.h"

#include "framework/state/async_value.h"

namespace {

constexpr char kTransparencyPolicyKey[] = "transparency_policy";
constexpr char kTransparencyOpen[] = "transparency";
constexpr char kChattingPolicyKey[] = "chatting_policy";
constexpr char kChattingOpen[] = "non_restrict";

} // namespace

const Provider<std::optional<QString>> companyTransparencyPolicyProvider(
    [](Ref& ref) -> std::optional<QString> {
        // Checked first so that settings still loading are not mistaken for a company without the
        // setting, which would get the open default.
        if (!ref.watch(companySettingsProvider).state().hasValue()) {
            return std::nullopt;
        }
        return readCompanySetting(ref, QString::fromLatin1(kTransparencyPolicyKey))
            .value_or(QString::fromLatin1(kTransparencyOpen));
    },
    {.name = "companyTransparencyPolicy"});

const Provider<bool> canAddOwnerToGroupProvider(
    [](Ref& ref) {
        // An empty optional never equals a string, so this is false until the settings load.
        return ref.watch(companyTransparencyPolicyProvider) ==
               QString::fromLatin1(kTransparencyOpen);
    },
    {.name = "canAddOwnerToGroup"});

const Provider<std::optional<QString>> companyChattingPolicyProvider(
    [](Ref& ref) -> std::optional<QString> {
        if (!ref.watch(companySettingsProvider).state().hasValue()) {
            return std::nullopt;
        }
        return readCompanySetting(ref, QString::fromLatin1(kChattingPolicyKey))
            .value_or(QString::fromLatin1(kChattingOpen));
    },
    {.name = "companyChattingPolicy"});

const Provider<bool> isChattingRestrictedProvider(
    [](Ref& ref) {
        return ref.watch(companyChattingPolicyProvider) != QString::fromLatin1(kChattingOpen);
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
        // An unrestricted company returns here, before the user's own role is watched.
        if (!ref.watch(isChattingRestrictedProvider)) {
            return true;
        }
        const std::optional<QString> own = ref.watch(ownSystemRoleKeyProvider);
        // The family key is a plain string, so an empty one is turned back into "no role" for the
        // check.
        return SystemRoleType::canStartPersonalChat(
            own, peerRole.isEmpty() ? std::nullopt : std::optional<QString>(peerRole));
    },
    {.name = "canStartDirectChat", .autoDispose = true});
