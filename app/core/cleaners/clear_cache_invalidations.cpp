#include "core/cleaners/clear_cache_invalidations.h"

const Provider<ClearCacheInvalidations> clearCacheInvalidationsProvider(
    [](Ref&) {
        // The features fill in their entries here as they join the app.
        return ClearCacheInvalidations{};
    },
    {.name = "clearCacheInvalidations"});
