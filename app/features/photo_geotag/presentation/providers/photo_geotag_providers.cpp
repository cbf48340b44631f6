/*
 * Defines the per-photo location provider and the tile client provider, whose factory joins the
 * configured tile address with the time source of its Ref.
 */
#include "features/photo_geotag/presentation/providers/photo_geotag_providers.h"

#include "framework/state/ref.h"
#include "shared/env.h"

const AsyncNotifierProviderFamily<PhotoLocationNotifier, QString>
    photoLocationProvider({.name = "photoLocation", .autoDispose = true});

const Provider<std::shared_ptr<MapTileClient>> mapTileClientProvider(
    [](Ref& ref) { return std::make_shared<MapTileClient>(Env::mapTileUrl(), ref.timeSource()); },
    {.name = "mapTileClient"});
