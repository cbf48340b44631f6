/*
 * Picks the first web address in a text that qualifies for a preview. The pattern yields
 * candidates in text order; each loses its trailing punctuation, is judged by host and path, and
 * is returned as typed if it passes. The decision rests on the address text alone: no name is
 * resolved and nothing is fetched.
 */
#include "utils/text/previewable_url.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QRegularExpression& urlPattern() {
    // Unicode white space ends a link, as in the message texts users paste.
    static const QRegularExpression regex(QStringLiteral(R"(https?://[^\s\x{FEFF}<>"]+)"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

// Captures the second number of the address, as only part of the 172 block is private.
const QRegularExpression& private172() {
    static const QRegularExpression regex(QStringLiteral(R"(^172\.(\d{1,3})\.)"));
    return regex;
}

bool isTrailingPunctuation(QChar c) {
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'!':
    case u'?':
    case u')':
    case u']':
    case u'}':
    case u'>':
        return true;
    default:
        return false;
    }
}

// Expects a lower-case host, as the comparisons are case-sensitive.
bool isLocalOrPrivateHost(const QString& host) {
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
        host == QLatin1String("0.0.0.0") || host == QLatin1String("::1")) {
        return true;
    }
    if (host.startsWith(QLatin1String("10.")) || host.startsWith(QLatin1String("192.168.")) ||
        host.startsWith(QLatin1String("169.254."))) {
        return true;
    }
    const QRegularExpressionMatch match = private172().match(host);
    if (match.hasMatch()) {
        const int second = match.captured(1).toInt();
        return second >= 16 && second <= 31;
    }
    return false;
}

bool isPreviewableUrl(const QString& link) {
    const QUrl url(link);
    if (!url.isValid()) {
        return false;
    }
    const QString host = url.host().toLower();
    // A link without a host has nothing to preview.
    if (host.isEmpty() || isLocalOrPrivateHost(host) || host.startsWith(QLatin1String("api."))) {
        return false;
    }
    // Lower-casing makes the path tests ignore case. The query is not part of the path, so
    // "?f=a.pdf" has no influence on them.
    const QString path = url.path(QUrl::FullyEncoded).toLower();
    if (path.contains(QLatin1String("/api/"))) {
        return false;
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot counts as an extension only after the last slash: "/v1.2/page" passes here, while
    // "/a.pdf" goes on to the list and is refused. An empty path gives -1 for both and passes.
    if (slash >= dot) {
        return true;
    }
    static const QStringList pageExtensions = {QStringLiteral("html"),  QStringLiteral("htm"),
                                               QStringLiteral("xhtml"), QStringLiteral("shtml"),
                                               QStringLiteral("php"),   QStringLiteral("asp"),
                                               QStringLiteral("aspx"),  QStringLiteral("jsp")};
    return pageExtensions.contains(path.mid(dot + 1));
}

} // namespace

QString extractPreviewableUrl(const QString& text) {
    auto matches = urlPattern().globalMatch(text);
    while (matches.hasNext()) {
        QString link = matches.next().captured(0);
        qsizetype end = link.size();
        // Works from the end, so several marks in a row are removed and those inside the link
        // stay.
        while (end > 0 && isTrailingPunctuation(link[end - 1])) {
            --end;
        }
        link.truncate(end);
        // A refused link does not end the search; the next one in the text gets its turn.
        if (!link.isEmpty() && isPreviewableUrl(link)) {
            return link;
        }
    }
    return QString();
}
