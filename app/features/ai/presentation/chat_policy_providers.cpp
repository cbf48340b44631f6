#include "features/ai/presentation/chat_policy_providers.h"

#include "features/company/presentation/company_providers.h"

#include "framework/state/async_value.h"

namespace {

constexpr char kTransparencyPolicyKey[] = "transparency_policy";
constexpr char kTransparencyOpen[] = "transparency";

} // namespace

const Provider<std::optional<QString>> companyTransparencyPolicyProvider(
    [](Ref& ref) -> std::optional<QString> {
        if (!ref.watch(companySettingsProvider).state().hasValue()) {
            return std::nullopt;
        }
        return readCompanySetting(ref, QString::fromLatin1(kTransparencyPolicyKey))
            .value_or(QString::fromLatin1(kTransparencyOpen));
    },
    {.name = "companyTransparencyPolicy"});

const Provider<bool> canAddOwnerToGroupProvider(
    [](Ref& ref) {
        return ref.watch(companyTransparencyPolicyProvider) ==
               QString::fromLatin1(kTransparencyOpen);
    },
    {.name = "canAddOwnerToGroup"});
