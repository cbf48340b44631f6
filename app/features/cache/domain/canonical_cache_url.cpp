/*
 * Parses the address strictly and copies only the parts that identify the file into a fresh QUrl,
 * so a part that is not copied cannot reach the key.
 */
#include "features/cache/domain/canonical_cache_url.h"

#include <QUrl>

namespace {

int defaultPortOf(const QString& scheme) {
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
        return 80;
    }
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) {
        return 443;
    }
    if (scheme == QLatin1String("ftp")) {
        return 21;
    }
    // Never equals a given port, so an explicit port under any other scheme stays in the key.
    return -1;
}

} // namespace

QString canonicalCacheUrl(const QString& address) {
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid()) {
        throw CacheUrlFormatError(("not a URL: " + parsed.errorString()).toStdString());
    }
    QUrl key;
    key.setScheme(parsed.scheme());
    // A null host means no authority at all ("abc", "mailto:x"); an empty one is kept
    // ("file:///x").
    if (const QString host = parsed.host(QUrl::FullyEncoded); !host.isNull()) {
        key.setHost(host, QUrl::StrictMode);
    }
    const int port = parsed.port();
    // port() is -1 when none is given. Under https, 443 is dropped and shares the key of the
    // address without a port; 8443 is kept.
    if (port >= 0 && port != defaultPortOf(parsed.scheme())) {
        key.setPort(port);
    }
    key.setPath(parsed.path(QUrl::FullyEncoded), QUrl::StrictMode);
    return key.toString(QUrl::FullyEncoded);
}
