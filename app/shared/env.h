#pragma once

#include <QString>

// Build-time settings: compiled in from CMake cache variables, each overridable
// by a non-empty environment variable of the same name. No key has a built-in value.
// Safe to read from any thread.
class Env {
public:
    // Required settings: throw std::logic_error naming the missing setting when empty.
    static QString defaultUrl();            // DEFAULT_URL
    static QString apiKey();                // X_API_KEY
    static QString encryptionKey();         // SH_ENCRYPT_KEY
    static QString pushyId();               // PUSHY_ID
    static QString tolvikUploadServerUrl(); // TOLVIK_UPLOAD_SERVER_URL
    // Origin of DEFAULT_URL: scheme, host and a port other than the scheme's default.
    // Also throws std::logic_error when DEFAULT_URL is not an http(s) address with a host.
    static QString tolvikWebServerUrl();

    // Optional settings: handed out unchanged, possibly empty.
    static QString tolvikUploadServerUrlOrEmpty(); // TOLVIK_UPLOAD_SERVER_URL
    static QString webSocketURL();                 // SOCKET_URL
    static QString reverbAppKey();                 // SOCKET_APP_KEY
    static QString errorReportRemoteUrl();         // REPORT_COLLECTOR_URL
    static QString errorReportProjectKey();        // REPORT_PROJECT_KEY
    // Host (and port) of the content server that stored file paths are relative to.
    static QString contentHost(); // CONTENT_HOST
    // Origins (scheme, host, port) of the update manifests: the backend's and the legacy
    // content host's.
    static QString updateBackendHost(); // UPDATE_BACKEND_HOST
    static QString updateCdnHost();     // UPDATE_CDN_HOST
    // The map tile service: "/{z}/{x}/{y}.png" below it. Empty: maps stay grey.
    static QString mapTileUrl(); // MAP_TILE_URL

    // Tests replace a setting (by its name, e.g. "X_API_KEY") until cleared: an empty
    // value makes the setting empty, a null QString() removes the override.
    // An unknown name throws std::invalid_argument.
    static void setOverrideForTesting(const QString& name, const QString& value);
    static void clearOverridesForTesting();
};
