/*
 * Downloads a page as a stream and reduces it to its link card data. The fetch settles status,
 * content type and size before any parsing, and it cancels the stream on each early exit so that
 * an unwanted body is not read on. The parser works on the text with regular expressions rather
 * than an HTML tree: it gathers the og: properties from the meta tags, then fills the card from
 * them.
 */
#include "features/conversation/data/datasources/open_graph_fetcher.h"

#include "base_repositories/api/http_byte_stream.h"
#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_response.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <stdexcept>

namespace {

QString ogDecodedAttribute(const QString& raw) {
    // Entities (&amp;, &#39;, …) as a browser would read them.
    return QTextDocumentFragment::fromHtml(raw).toPlainText().trimmed();
}

// The value of `name` in one tag's attribute text, quoted either way.
std::optional<QString> ogTagAttribute(const QString& tag, const QString& name) {
    // Group 2 holds a double-quoted value and group 3 a single-quoted one; an unquoted value does
    // not match. `name` goes into the pattern unescaped, so it must be free of regex characters.
    const QRegularExpression pattern(
        QStringLiteral("\\b%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)')").arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(tag);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // A group that took no part in the match is null: content='Hi' leaves group 2 null and yields
    // Hi from group 3.
    return match.captured(2).isNull() ? match.captured(3) : match.captured(2);
}

} // namespace

OpenGraphFetcher::OpenGraphFetcher(std::shared_ptr<HttpClient> client)
    : client_(std::move(client)) {
}

std::optional<OpenGraphData> OpenGraphFetcher::parse(const QByteArray& html) {
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression metaTag(QStringLiteral("<meta\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> properties;
    for (auto it = metaTag.globalMatch(text); it.hasNext();) {
        const QString tag = it.next().captured(0);
        std::optional<QString> key = ogTagAttribute(tag, QStringLiteral("property"));
        if (!key) {
            key = ogTagAttribute(tag, QStringLiteral("name"));
        }
        const std::optional<QString> content = ogTagAttribute(tag, QStringLiteral("content"));
        if (!key || !content) {
            continue;
        }
        const QString lowered = key->trimmed().toLower();
        // The first tag of a property wins, so of two og:image tags the second is ignored.
        if (lowered.startsWith(QLatin1String("og:")) && !properties.contains(lowered)) {
            properties.insert(lowered, ogDecodedAttribute(*content));
        }
    }
    // A page with only a title tag ends here. Any og: property gets past, even one the card does
    // not hold, such as og:type.
    if (properties.isEmpty()) {
        return std::nullopt;
    }
    const auto property = [&](const char* key) -> std::optional<QString> {
        const auto it = properties.constFind(QString::fromLatin1(key));
        return it == properties.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
    OpenGraphData data{property("og:url"), property("og:title"), property("og:description"),
                       property("og:image"), property("og:site_name")};
    // An og:title that is present but empty still counts as present, so the title tag is not
    // consulted.
    if (!data.title) {
        static const QRegularExpression titleTag(
            QStringLiteral("<title\\b[^>]*>(.*?)</title>"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = titleTag.match(text);
        if (match.hasMatch()) {
            data.title = ogDecodedAttribute(match.captured(1));
        }
    }
    return data;
}

QCoro::Task<std::optional<OpenGraphData>> OpenGraphFetcher::fetch(QString url) {
    HttpRequestOptions options;
    options.method = "GET";
    options.path = url;
    options.responseType = HttpResponseType::Stream;
    options.connectTimeoutMs = timeoutMs;
    options.receiveTimeoutMs = timeoutMs;
    // Every status is accepted here so that the check below decides, and can cancel the stream
    // before it throws.
    options.validateStatus = [](int) { return true; };
    options.setHeader("Accept", "text/html,application/xhtml+xml");
    QCoro::Task<HttpResponse> sending = client_->fetch(std::move(options));
    const HttpResponse response = co_await sending;
    if (response.statusCode < 200 || response.statusCode > 299) {
        if (response.stream) {
            response.stream->cancel();
        }
        throw std::runtime_error("HTTP " + std::to_string(response.statusCode));
    }
    const QByteArray type = response.header("Content-Type").toLower();
    // Compared by prefix because the header may carry parameters, as in "text/html;
    // charset=utf-8".
    if (!type.startsWith("text/html") && !type.startsWith("application/xhtml+xml")) {
        if (response.stream) {
            response.stream->cancel();
        }
        co_return std::nullopt;
    }
    QByteArray body;
    if (response.stream) {
        while (true) {
            QCoro::Task<std::optional<QByteArray>> reading = response.stream->next();
            const std::optional<QByteArray> chunk = co_await reading;
            if (!chunk) {
                break;
            }
            body.append(*chunk);
            // A body of exactly 524,288 bytes passes; one byte more drops the whole page instead
            // of parsing a part of it.
            if (body.size() > maxBytes) {
                response.stream->cancel();
                co_return std::nullopt;
            }
        }
    }
    co_return parse(body);
}
