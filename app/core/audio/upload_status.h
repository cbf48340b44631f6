/*
 * One upload state as text, in two forms: a switch gives the bare name, and toString puts a fixed
 * prefix in front of it.
 */
#pragma once

#include <QString>

// The state of one upload in the attachment upload queue.
enum class UploadStatus { pending, uploading, completed, failed };

// "pending", "uploading", ...
inline QString uploadStatusName(UploadStatus status) {
    switch (status) {
    case UploadStatus::pending:
        return QStringLiteral("pending");
    case UploadStatus::uploading:
        return QStringLiteral("uploading");
    case UploadStatus::completed:
        return QStringLiteral("completed");
    case UploadStatus::failed:
        return QStringLiteral("failed");
    }
    // Reached only by a value outside the four enumerators; toString then yields just
    // "UploadStatus.".
    return {};
}

// "UploadStatus.<name>".
inline QString toString(UploadStatus status) {
    return QStringLiteral("UploadStatus.") + uploadStatusName(status);
}
