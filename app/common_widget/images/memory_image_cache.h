#pragma once

#include "common_widget/images/image_cache.h"

#include <QCache>
#include <QHash>

#include <memory>

class QNetworkAccessManager;

// Keeps fetched pictures in memory (bounded by size) and shares one download
// between all requests of the same URL while it runs. Holds no files.
class MemoryImageCache : public ImageCache {
public:
    // `maxBytes`: how much finished picture data is kept for later requests.
    explicit MemoryImageCache(qint64 maxBytes = 64LL * 1024 * 1024);
    ~MemoryImageCache() override;

    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override;

    // Downloads started so far (a cache hit or a shared entry starts none).
    int downloadCount() const { return downloads_; }

private:
    void start(const std::shared_ptr<ImageCacheEntry>& entry);

    std::unique_ptr<QNetworkAccessManager> network_;
    QHash<QString, std::weak_ptr<ImageCacheEntry>> live_;
    QCache<QString, QByteArray> done_;
    int downloads_ = 0;
};
