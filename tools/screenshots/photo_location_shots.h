#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// Map tiles around the shots' photo, served at "/tiles" below `url`, which MAP_TILE_URL
// names.
void servePhotoLocationTiles(StillBackend& backend, const QString& url);

// The photo location sheet over a photo taken in Yangon, with its two-line place: light and
// dark, English and Myanmar. Leaves the window as it found it.
bool savePhotoLocationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save);
