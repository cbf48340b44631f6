#pragma once

#include <QString>

#include <cstdint>

// Where uploads go and how long they may take.
struct TolvikUploaderConfig {
    // Origin of the API host (scheme, host, port): the init request goes there.
    QString apiBaseUrl;
    // Base address of the upload server, without a trailing "/" ("/upload" is appended).
    QString uploadBaseUrl;
    std::int64_t connectTimeoutMs = 10000;
    // Send and receive limit of the upload request: a large file on a slow link needs it.
    std::int64_t uploadTimeoutMs = 300000;
};
