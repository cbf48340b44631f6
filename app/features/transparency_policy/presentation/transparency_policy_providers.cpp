/*
 * Derives the transparency policy from the company settings, and from that whether the owner may
 * join a new group; both watch their source, so a settings change passes through the chain.
 */
#include "features/transparency_policy/presentation/transparency_policy_providers.h"

#include "features/company/presentation/company_providers.h"

#include "framework/state/async_value.h"

const Provider<std::optional<QString>> companyTransparencyPolicyProvider(
    [](Ref& ref) -> std::optional<QString> {
        if (!ref.watch(companySettingsProvider).state().hasValue()) {
            return std::nullopt;
        }
        return readCompanySetting(ref,
                                  QString::fromLatin1(company_setting_keys::transparencyPolicy))
            .value_or(QString::fromLatin1(company_setting_keys::transparencyPolicyDefault));
    },
    {.name = "companyTransparencyPolicy"});

const Provider<bool> canAddOwnerToGroupProvider(
    [](Ref& ref) {
        // An unloaded policy is an empty optional and equals no text, so the answer is false until
        // the settings arrive.
        return ref.watch(companyTransparencyPolicyProvider) ==
               QString::fromLatin1(company_setting_keys::transparencyPolicyDefault);
    },
    {.name = "canAddOwnerToGroup"});
