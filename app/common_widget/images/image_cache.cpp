/*
 * Stores an entry's new state before emitting changed(), so slots that read state() see the new
 * value.
 */
#include "common_widget/images/image_cache.h"

ImageCacheEntry::ImageCacheEntry(QString url, QObject* parent)
    : QObject(parent), url_(std::move(url)) {
}

ImageCacheEntry::~ImageCacheEntry() = default;

void ImageCacheEntry::setState(AsyncValue<QByteArray> state) {
    state_ = std::move(state);
    emit changed();
}

ImageCache::~ImageCache() = default;
