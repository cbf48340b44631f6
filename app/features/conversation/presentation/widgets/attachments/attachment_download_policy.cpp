/*
 * Decides whether an attachment offers a download control and whether its spotlight lock applies,
 * combining the attachment's own flags with the conversation's policy.
 */
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"

bool allowsAttachmentDownload(ProviderContainer& container, const std::optional<QString>& slug) {
    // An empty slug is turned into no slug, so both give the same policy lookup.
    const std::optional<QString> key = slug && !slug->isEmpty() ? slug : std::optional<QString>();
    return conversationPolicyOf(container, key).allowsDownload;
}

bool shouldShowAttachmentDownloadControl(ProviderContainer& container, const Attachment& attachment,
                                         const std::optional<QString>& slug) {
    // A purged file skips the policy check; the saved copy is looked up only when this condition
    // fails.
    if (!attachment.isPurged && allowsAttachmentDownload(container, slug)) {
        return true;
    }
    return hasSavedCopy(container, attachment);
}

bool confidentialDocumentSpotlight(ProviderContainer& container, const std::optional<QString>& slug,
                                   const Attachment& attachment) {
    return attachment.isSpotlight && confidentialSpotlightLockAvailable(container, slug);
}
