#pragma once

#include <QString>

// The address of a stored file path: an "http://" or "https://" value as it is
// (case-sensitive), anything else below the content server's folder
// "https://<CONTENT_HOST>/tolvik-ai-chat/". A null QString when no content host
// is configured, so a relative path is never taken for a local file.
QString resolveFullFileUrl(const QString& path);
