#include "features/conversation/presentation/archive/providers/archive_permission_provider.h"

#include "features/auth/presentation/session_providers.h"
#include "features/company/presentation/current_company_providers.h"

#include "framework/state/ref.h"

const ProviderFamily<bool, QString> canArchiveConversationProvider(
    [](Ref& ref, const QString& creatorId) {
        if (ref.watch(isCurrentCompanyOwnerProvider)) {
            return true;
        }
        const QString userId = ref.watch(sessionProvider).state().userId();
        return !creatorId.isEmpty() && !userId.isEmpty() && creatorId == userId;
    },
    {.name = "canArchiveConversation", .autoDispose = true});
