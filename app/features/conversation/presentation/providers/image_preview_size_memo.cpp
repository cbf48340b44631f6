/*
 * Remembers image sizes by address in a hash, with record() and sizeFor() both going through
 * keyOf() so they agree on the key.
 */
#include "features/conversation/presentation/providers/image_preview_size_memo.h"

#include "features/cache/domain/canonical_cache_url.h"

#include <cmath>

QString ImagePreviewSizeMemo::keyOf(const QString& address) {
    try {
        return canonicalCacheUrl(address);
    } catch (const CacheUrlFormatError&) {
        return address;
    }
}

void ImagePreviewSizeMemo::record(const QSizeF& size, const QString& address) {
    const qreal width = size.width();
    const qreal height = size.height();
    // Infinite and NaN sides are refused, as is a 640 by 0.4 box, whose shorter side is below 1.
    if (!std::isfinite(width) || !std::isfinite(height) || std::min(width, height) < 1.0) {
        return;
    }
    sizes_.insert(keyOf(address), size);
}

std::optional<QSizeF> ImagePreviewSizeMemo::sizeFor(const QString& address) const {
    const auto found = sizes_.constFind(keyOf(address));
    if (found == sizes_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}
