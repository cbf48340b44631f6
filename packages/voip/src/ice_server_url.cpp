#include "ice_server_url.h"

#include <QUrl>

std::optional<WebrtcIceUrl> webrtcIceUrl(const MediaIceServer& server) {
    // RFC 7064/7065 form: scheme ":" host [":" port] ["?transport=" …]
    const QString text = server.url.trimmed();
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QString scheme = text.left(colon).toLower();
    QString rest = text.mid(colon + 1);
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    QString query;
    // Cut before the search for "@", so one inside the query can't be mistaken for the end of a
    // user part. The query keeps its "?".
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q);
        rest = rest.left(q);
    }
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0)
        rest = rest.mid(at + 1); // credentials come from the server entry only
    if (rest.isEmpty() || rest.startsWith(QLatin1Char(':')))
        return std::nullopt;
    for (const QChar c : rest) {
        if (c.isSpace() || c == QLatin1Char('/'))
            return std::nullopt;
    }
    if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns"))
        return WebrtcIceUrl{false, QStringLiteral("stun://") + rest};
    if (scheme != QLatin1String("turn") && scheme != QLatin1String("turns"))
        return std::nullopt;
    // Encoding keeps separators inside a credential from splitting the URL: "a:b@c" becomes
    // "a%3Ab%40c".
    const auto encode = [](const std::optional<QString>& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value.value_or(QString())));
    };
    QString url = scheme + QStringLiteral("://");
    if (server.username || server.credential)
        url += encode(server.username) + QLatin1Char(':') + encode(server.credential) +
               QLatin1Char('@');
    return WebrtcIceUrl{true, url + rest + query};
}
