#pragma once

#include "framework/state/provider.h"

#include <memory>

class ImageCache;

// The picture cache of the cached image and avatar views.
extern const Provider<std::shared_ptr<ImageCache>> imageCacheProvider;
