/*
 * Holds an in-memory cache of map tiles and a client that downloads them as PNG. The cache stamps
 * entries from a counter and drops the least recently used one when full. The client reports a
 * failed request or an unusable body as an empty result.
 */
#include "features/photo_geotag/data/map_tile_client.h"

#include "base_repositories/api/http_client.h"
#include "base_repositories/api/http_request_error.h"
#include "core/logging/dev_log.h"

#include <algorithm>

namespace {

const QByteArray kPngSignature = QByteArray::fromHex("89504e470d0a1a0a");

} // namespace

// The pointer leads into the cache itself, so use it before the next insert, which may evict that
// entry.
const QImage* MapTileCache::find(const MapTileKey& key) {
    const auto it = tiles_.find(key);
    if (it == tiles_.end()) {
        return nullptr;
    }
    it->used = ++clock_;
    return &it->image;
}

void MapTileCache::insert(const MapTileKey& key, QImage image) {
    // Replacing a known key adds no entry, so nothing has to leave. Otherwise the lowest stamp
    // goes: of 3, 7 and 5, the entry with 3.
    if (tiles_.size() >= capacity_ && !tiles_.contains(key)) {
        const auto oldest =
            std::min_element(tiles_.cbegin(), tiles_.cend(),
                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
        tiles_.erase(oldest);
    }
    tiles_.insert(key, Entry{std::move(image), ++clock_});
}

MapTileClient::MapTileClient(QString baseUrl, TimeSource& time) : baseUrl_(std::move(baseUrl)) {
    // Trailing slashes go because fetch() adds its own. A base of slashes alone ends up empty,
    // which turns fetching off.
    while (baseUrl_.endsWith(QLatin1Char('/'))) {
        baseUrl_.chop(1);
    }
    HttpClient::Settings settings;
    settings.baseUrl = baseUrl_;
    settings.connectTimeoutMs = 10000;
    settings.receiveTimeoutMs = 15000;
    settings.headers = {{"User-Agent", userAgent}};
    http_ = std::make_unique<HttpClient>(settings, time);
}

MapTileClient::~MapTileClient() = default;

// The key is taken by value, so it outlives the caller's copy while the request is awaited.
QCoro::Task<std::optional<QImage>> MapTileClient::fetch(MapTileKey key) {
    if (baseUrl_.isEmpty()) {
        co_return std::nullopt;
    }
    HttpRequestOptions options;
    options.path = QStringLiteral("%1/%2/%3/%4.png").arg(baseUrl_).arg(key.z).arg(key.x).arg(key.y);
    options.responseType = HttpResponseType::Bytes;
    QByteArray body;
    try {
        QCoro::Task<HttpResponse> fetching = http_->fetch(std::move(options));
        const HttpResponse response = co_await fetching;
        body = response.body;
    } catch (const HttpRequestError& error) {
        devLogAs<MapTileClient>(QStringLiteral("Tile %1/%2/%3 failed: %4")
                                    .arg(key.z)
                                    .arg(key.x)
                                    .arg(key.y)
                                    .arg(QString::fromUtf8(error.what())));
        co_return std::nullopt;
    }
    // A successful reply may still carry something else, such as an error page; this rejects it
    // before decoding.
    if (!body.startsWith(kPngSignature)) {
        co_return std::nullopt;
    }
    QImage image = QImage::fromData(body, "PNG");
    if (image.isNull()) {
        co_return std::nullopt;
    }
    // Premultiplied ARGB is a format QPainter draws quickly, so the conversion is paid once here
    // instead of at each paint.
    co_return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
