#pragma once

#include <QString>

class TolvikUploaderException;

// Whether a failed upload is worth another attempt: a 4xx "upstream_status" never is,
// a 5xx status is, another status is not, and no reply is unless the failure was local
// (malformed reply, unreadable file).
bool isTransientUploadFailure(const TolvikUploaderException& error);
// The server refused the file's kind ("extension_blocked" or "mime_blocked", also inside
// "upstream_body").
bool isFileTypeRejection(const TolvikUploaderException& error);
// What the user is told: "upload_file_missing", "upload_connection_error",
// "upload_file_type_blocked", else the server's first non-blank message, untrimmed.
QString uploadFailureResult(const TolvikUploaderException& error);
