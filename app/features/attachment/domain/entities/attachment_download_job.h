#pragma once

#include "features/attachment/domain/entities/attachment.h"

#include <QString>

// Who asked for a download: the user (manual) or the auto-download rules (auto).
enum class AttachmentDownloadKind { manual, automatic };

// One job of the download queue, keyed by the attachment id.
struct AttachmentDownloadJob {
    QString attachmentId;
    QString fileUrl;
    // The file name without its extension, or the attachment id when it has no name.
    QString displayName;
    // Lower case, without the dot; empty when neither the name nor the address has one.
    QString extension;
    AttachmentDownloadKind kind = AttachmentDownloadKind::automatic;

    static AttachmentDownloadJob forAttachment(const Attachment& attachment,
                                               AttachmentDownloadKind kind);

    bool operator==(const AttachmentDownloadJob&) const = default;
};
