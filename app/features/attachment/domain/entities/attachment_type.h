#pragma once

#include <QString>

// The kind of an attachment; declaration order is part of the wire contract.
enum class AttachmentType { image, file, video, audio, unknown };

// "image", "file", "video", "audio", "unknown".
QString attachmentTypeName(AttachmentType type);
