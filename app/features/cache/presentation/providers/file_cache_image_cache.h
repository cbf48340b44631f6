#pragma once

#include "common_widget/images/image_cache.h"

#include <QHash>

#include <memory>

class GetCachedFileUseCase;

// The picture cache of the common widgets over the file cache: every picture is read from
// its cached file, downloaded once and found on disk after a restart. Holders of the same
// address share one entry while it lives.
class FileCacheImageCache : public ImageCache {
public:
    explicit FileCacheImageCache(std::shared_ptr<GetCachedFileUseCase> files);
    ~FileCacheImageCache() override;

    std::shared_ptr<ImageCacheEntry> fetch(const QString& url) override;

private:
    std::shared_ptr<GetCachedFileUseCase> files_;
    QHash<QString, std::weak_ptr<ImageCacheEntry>> live_;
};
