/*
 * Builds a MemoryImageCache with its default byte bound and exposes it as an ImageCache.
 */
#include "common_widget/images/image_cache_provider.h"

#include "common_widget/images/memory_image_cache.h"

const Provider<std::shared_ptr<ImageCache>> imageCacheProvider(
    [](Ref&) -> std::shared_ptr<ImageCache> { return std::make_shared<MemoryImageCache>(); },
    {.name = "imageCache"});
