#pragma once

#include "features/photo_geotag/data/map_tile_client.h"
#include "features/photo_geotag/presentation/providers/photo_location_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

#include <QString>

// A photo's GPS stamp by its local path or remote address; disposed when nothing watches.
extern const AsyncNotifierProviderFamily<PhotoLocationNotifier, QString> photoLocationProvider;

// The tiles of the location sheet's map, from the MAP_TILE_URL service (none: grey maps).
extern const Provider<std::shared_ptr<MapTileClient>> mapTileClientProvider;
