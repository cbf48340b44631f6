#pragma once

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class HttpClient;
class TimeSource;

// One Web Mercator tile: zoom, column, row.
struct MapTileKey {
    int z = 0;
    int x = 0;
    int y = 0;

    bool operator==(const MapTileKey&) const = default;
};

inline size_t qHash(const MapTileKey& key, size_t seed = 0) {
    return ::qHash((std::int64_t(key.z) << 48) ^ (std::int64_t(key.x) << 24) ^ key.y, seed);
}

// The decoded tiles of the process, the least recently drawn dropped first.
class MapTileCache {
public:
    explicit MapTileCache(int capacity = 256) : capacity_(capacity) {}

    // Marks the tile as just used.
    const QImage* find(const MapTileKey& key);
    void insert(const MapTileKey& key, QImage image);
    int size() const { return int(tiles_.size()); }

private:
    int capacity_;
    std::uint64_t clock_ = 0;
    struct Entry {
        QImage image;
        std::uint64_t used = 0;
    };
    QHash<MapTileKey, Entry> tiles_;
};

// Fetches raster tiles as "/{z}/{x}/{y}.png" below the tile service's address, through an
// HTTP client of its own: none of the API's interceptors, so no session token, API key or
// device id goes to the tile host; the User-Agent names the application and nothing of the
// user.
class MapTileClient {
public:
    static constexpr char logName[] = "MapTileClient";
    static constexpr char userAgent[] = "com.velmora.app";

    MapTileClient(QString baseUrl, TimeSource& time);
    ~MapTileClient();

    bool hasService() const { return !baseUrl_.isEmpty(); }
    MapTileCache& cache() { return cache_; }
    HttpClient& http() { return *http_; }

    // The tile decoded, or none: no service, an error status, a reply that is not a PNG.
    QCoro::Task<std::optional<QImage>> fetch(MapTileKey key);

private:
    QString baseUrl_;
    std::unique_ptr<HttpClient> http_;
    MapTileCache cache_;
};
