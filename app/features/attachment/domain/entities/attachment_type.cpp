/*
 * Gives each attachment type its wire word; with no default case, compilers can warn about an
 * unhandled enumerator, and values outside the enum read "unknown".
 */
#include "features/attachment/domain/entities/attachment_type.h"

QString attachmentTypeName(AttachmentType type) {
    switch (type) {
    case AttachmentType::image:
        return QStringLiteral("image");
    case AttachmentType::file:
        return QStringLiteral("file");
    case AttachmentType::video:
        return QStringLiteral("video");
    case AttachmentType::audio:
        return QStringLiteral("audio");
    case AttachmentType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}
