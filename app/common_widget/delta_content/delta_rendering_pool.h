#pragma once

#include "common_widget/delta_content/delta_cache_key.h"

#include <QFont>

#include <cstddef>
#include <list>
#include <memory>

class DeltaRendering;

// Drawn contents no control shows any more, kept for the next control that shows the same
// content in the same look: a list builds its rows again as they scroll back into view, and
// the text of a row is the costly part to render and lay out. One control uses a rendering
// at a time; the least recently kept go first.
class DeltaRenderingPool {
public:
    static constexpr std::size_t capacity = 256;
    // What stays when a list is left: about a screen of rows, the last ones it showed.
    static constexpr std::size_t keptAfterLeave = 32;

    DeltaRenderingPool();
    ~DeltaRenderingPool();
    DeltaRenderingPool(const DeltaRenderingPool&) = delete;
    DeltaRenderingPool& operator=(const DeltaRenderingPool&) = delete;

    // Keeps `rendering`, drawn for `key` over `baseFont` (the control's font, which the
    // key leaves out).
    void put(const DeltaCacheKey& key, const QFont& baseFont,
             std::unique_ptr<DeltaRendering> rendering);
    // The kept rendering for `key` and `baseFont`, taken out of the pool; null when none.
    std::unique_ptr<DeltaRendering> take(const DeltaCacheKey& key, const QFont& baseFont);

    std::size_t size() const { return entries_.size(); }
    // Drops all but the `count` most recently kept.
    void trimTo(std::size_t count);

private:
    struct Entry {
        std::size_t hash = 0;
        DeltaCacheKey key;
        QFont baseFont;
        std::unique_ptr<DeltaRendering> rendering;
    };
    // Most recently kept first.
    std::list<Entry> entries_;
};
