/*
 * Combines the active conversation, the report selection and the confidential set into one slug,
 * which is recomputed when a watched value changes.
 */
#include "features/conversation/presentation/providers/confidential_watermark_providers.h"

#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"

const Provider<QString> openConfidentialConversationSlugProvider(
    [](Ref& ref) {
        const std::optional<QString> active = ref.watch(activeConversationProvider).state();
        if (!active || active->isEmpty()) {
            return QString();
        }
        // Tested before confidentiality is watched, so a selected report gives an empty slug even
        // when it is confidential.
        if (ref.watch(chatReportSelectedReportProvider).state() == *active) {
            return QString();
        }
        return ref.watch(isConversationConfidentialProvider(*active)) ? *active : QString();
    },
    {.name = "openConfidentialConversationSlug"});
