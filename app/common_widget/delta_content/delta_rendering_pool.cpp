/*
 * Keeps renderings for reuse, newest first: put hands ownership to the pool and take moves it back
 * out, so pool and caller never own the same one.
 */
#include "common_widget/delta_content/delta_rendering_pool.h"

#include "common_widget/delta_content/delta_rendering.h"

DeltaRenderingPool::DeltaRenderingPool() = default;

DeltaRenderingPool::~DeltaRenderingPool() = default;

void DeltaRenderingPool::put(const DeltaCacheKey& key, const QFont& baseFont,
                             std::unique_ptr<DeltaRendering> rendering) {
    if (!rendering) {
        return;
    }
    // Entries with equal keys may coexist; take then finds the newest.
    entries_.push_front(Entry{qHash(key), key, baseFont, std::move(rendering)});
    if (entries_.size() > capacity) {
        entries_.pop_back();
    }
}

std::unique_ptr<DeltaRendering> DeltaRenderingPool::take(const DeltaCacheKey& key,
                                                         const QFont& baseFont) {
    const std::size_t hash = qHash(key);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // Differing hashes rule an entry out before the full key and font are compared.
        if (it->hash == hash && it->key == key && it->baseFont == baseFont) {
            std::unique_ptr<DeltaRendering> rendering = std::move(it->rendering);
            entries_.erase(it);
            return rendering;
        }
    }
    return nullptr;
}

// Drops the longest-held renderings first; a count of 0 empties the pool.
void DeltaRenderingPool::trimTo(std::size_t count) {
    while (entries_.size() > count) {
        entries_.pop_back();
    }
}
