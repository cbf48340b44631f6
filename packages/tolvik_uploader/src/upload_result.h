#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What one upload returns: the upload server's id and status, with the session's storage
// and addresses.
struct UploadResult {
    QString uploadId;
    QString status;
    QString disk;
    std::optional<QString> url;
    std::optional<QString> signedUrl;
    std::optional<std::int64_t> signedUrlExpiresIn;

    bool operator==(const UploadResult&) const = default;
};
