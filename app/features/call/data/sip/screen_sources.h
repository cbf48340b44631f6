#pragma once

#include "features/call/domain/entities/screen_source.h"

#include <QList>
#include <QString>

// The screens (first) and top-level windows of the X display, with thumbnails of at most
// 320 × 180 grabbed through Qt. Without an X display (Wayland, offscreen) there are none and
// `error` says why. Ids: "screen:<x>,<y>,<width>,<height>" (a region of the root window) and
// "window:<X window id>", as the media engine opens them.
QList<ScreenSource> listScreenSources(QString* error);
