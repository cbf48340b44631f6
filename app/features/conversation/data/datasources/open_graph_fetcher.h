#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class HttpClient;

// What a page says about itself for a link card: its Open Graph properties, the page
// title standing in for a missing og:title.
struct OpenGraphData {
    std::optional<QString> url;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> image;
    std::optional<QString> siteName;

    bool operator==(const OpenGraphData&) const = default;
};

// Fetches a page for its link card: one GET of text/html, read up to a size cap and
// within a time-out. Pages are not cached here; the link preview provider keeps cards.
class OpenGraphFetcher {
public:
    static constexpr qint64 maxBytes = 512 * 1024;
    static constexpr std::int64_t timeoutMs = 10000;

    // `client` sends no API headers: pages are on other sites.
    explicit OpenGraphFetcher(std::shared_ptr<HttpClient> client);

    // None for a page that is not HTML, one past the cap or one without Open Graph data.
    // Throws for a failed request (a status outside 2xx is "HTTP <code>").
    QCoro::Task<std::optional<OpenGraphData>> fetch(QString url);

    // The Open Graph data of an HTML text; none when it has no og: property.
    static std::optional<OpenGraphData> parse(const QByteArray& html);

private:
    std::shared_ptr<HttpClient> client_;
};
