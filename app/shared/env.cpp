/*
 * Looks up each named setting afresh on every call, so a changed environment variable or test
 * override takes effect at the next read. The public getters differ only in how they treat an
 * empty result: some go through required(), which throws, the others return what setting() found.
 * The web server address has no setting of its own and is derived from DEFAULT_URL. The override
 * table is the shared mutable state here, and its mutex is held for each access.
 */
#include "shared/env.h"

#include "env_settings.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QUrl>

#include <stdexcept>

namespace {

struct Overrides {
    QMutex mutex;
    QHash<QString, QString> values;
};

// Created on first use, which C++ makes thread-safe, so a getter called during static
// initialisation still finds a constructed mutex.
Overrides& overrides() {
    static Overrides o;
    return o;
}

// Returns null for an unlisted name. setOverrideForTesting() relies on that to tell known names
// from unknown ones.
const CompiledEnvSetting* compiledSetting(const QString& name) {
    for (const auto& setting : kCompiledEnvSettings) {
        if (name == QLatin1String(setting.name)) {
            return &setting;
        }
    }
    return nullptr;
}

// Test override, else a non-empty environment variable, else the compiled value.
// An empty variable does not clear a compiled key: that is usually an unset shell variable.
QString setting(const char* name) {
    const QString key = QLatin1String(name);
    {
        Overrides& o = overrides();
        QMutexLocker lock(&o.mutex);
        const auto it = o.values.constFind(key);
        // Tests for presence, not content: an override holding an empty string is returned here
        // and hides both the environment and the compiled value.
        if (it != o.values.cend()) {
            return *it;
        }
    }
    const QString fromEnvironment = qEnvironmentVariable(name);
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const CompiledEnvSetting* compiled = compiledSetting(key);
    // The table stores hex digits of UTF-8 bytes, so "6869" becomes "hi". An unlisted name gives a
    // null string.
    return compiled ? QString::fromUtf8(QByteArray::fromHex(compiled->hexValue)) : QString();
}

QString required(const char* name) {
    QString value = setting(name);
    if (value.isEmpty()) {
        const QString n = QLatin1String(name);
        throw std::logic_error(
            QStringLiteral("Missing build setting %1: configure the build with -D%1=<value> "
                           "or set the environment variable %1 before start.")
                .arg(n)
                .toStdString());
    }
    return value;
}

} // namespace

QString Env::defaultUrl() {
    return required("DEFAULT_URL");
}
QString Env::apiKey() {
    return required("X_API_KEY");
}
QString Env::encryptionKey() {
    return required("SH_ENCRYPT_KEY");
}
QString Env::pushyId() {
    return required("PUSHY_ID");
}
QString Env::tolvikUploadServerUrl() {
    return required("TOLVIK_UPLOAD_SERVER_URL");
}

QString Env::tolvikWebServerUrl() {
    const QUrl url(defaultUrl(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        // The value itself may carry credentials, so only the setting is named.
        throw std::logic_error("Build setting DEFAULT_URL is not an http(s) address with a host.");
    }
    // Built up from an empty URL, so user info, path and query are left behind. With https, port
    // 443 is dropped and 8443 is kept; port() is -1 when none was written.
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort) {
        origin.setPort(url.port());
    }
    return origin.toString();
}

QString Env::tolvikUploadServerUrlOrEmpty() {
    return setting("TOLVIK_UPLOAD_SERVER_URL");
}
QString Env::webSocketURL() {
    return setting("SOCKET_URL");
}
QString Env::reverbAppKey() {
    return setting("SOCKET_APP_KEY");
}
QString Env::errorReportRemoteUrl() {
    return setting("REPORT_COLLECTOR_URL");
}
QString Env::errorReportProjectKey() {
    return setting("REPORT_PROJECT_KEY");
}
QString Env::contentHost() {
    return setting("CONTENT_HOST");
}
QString Env::updateBackendHost() {
    return setting("UPDATE_BACKEND_HOST");
}
QString Env::updateCdnHost() {
    return setting("UPDATE_CDN_HOST");
}
QString Env::mapTileUrl() {
    return setting("MAP_TILE_URL");
}

void Env::setOverrideForTesting(const QString& name, const QString& value) {
    if (!compiledSetting(name)) {
        throw std::invalid_argument("Env: unknown build setting " + name.toStdString());
    }
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    // isNull() rather than isEmpty(), because an empty but non-null value is a legitimate
    // override.
    if (value.isNull()) {
        o.values.remove(name);
    } else {
        o.values.insert(name, value);
    }
}

void Env::clearOverridesForTesting() {
    Overrides& o = overrides();
    QMutexLocker lock(&o.mutex);
    o.values.clear();
}
