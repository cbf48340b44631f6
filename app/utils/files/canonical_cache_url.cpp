/*
 * Derives a cache key and a file extension from the text of an address. Both go through one strict
 * parser, so blank or malformed text throws before anything is derived. The key starts as an empty
 * QUrl, so a part counts only if it is copied over.
 */
#include "utils/files/canonical_cache_url.h"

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
    return -1;
}

QUrl parseCacheUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || text.trimmed().isEmpty()) {
        throw CacheUrlFormatError("not an address: " + url.errorString().toStdString());
    }
    return url;
}

} // namespace

QString canonicalCacheUrl(const QString& text) {
    const QUrl url = parseCacheUrl(text);
    QUrl key;
    key.setScheme(url.scheme());
    key.setHost(url.host());
    const int port = url.port();
    // On https, port 443 is dropped and 8443 is kept. A scheme with no default listed above gives
    // -1, so its explicit port stays.
    if (port != -1 && port != defaultPortOf(url.scheme())) {
        key.setPort(port);
    }
    key.setPath(url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    return key.toString(QUrl::FullyEncoded);
}

QString extensionFromUrl(const QString& text) {
    const QUrl url = parseCacheUrl(text);
    const QString path = url.path();
    const QString segment = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    // "a.tar.GZ" gives ".gz"; "name" and "name." give nothing.
    if (segment.isEmpty() || dot < 0 || dot == segment.size() - 1) {
        return QString();
    }
    return segment.mid(dot).toLower();
}
