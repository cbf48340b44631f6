#pragma once

#include <QString>

#include <optional>

class ProviderContainer;
struct Attachment;

// The download control of an attachment shows when the file is not purged and the
// conversation allows downloads, or when a saved copy exists (a saved file can still be
// opened after downloads were forbidden).
bool shouldShowAttachmentDownloadControl(ProviderContainer& container, const Attachment& attachment,
                                         const std::optional<QString>& slug);
// The conversation's download permission; everything is allowed without a slug.
bool allowsAttachmentDownload(ProviderContainer& container, const std::optional<QString>& slug);
// A file marked as spotlight is locked only where the spotlight lock exists.
bool confidentialDocumentSpotlight(ProviderContainer& container, const std::optional<QString>& slug,
                                   const Attachment& attachment);
