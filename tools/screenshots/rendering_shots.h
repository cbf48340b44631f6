#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The dev backend's "Rendering Showcase" (system rows, quotes, reactions, link, long bodies,
// typing) in the real chat page, light and dark, English and Myanmar. The conversation's
// rows come from the dev world itself, seen by the still backend's signed-in user.
bool saveRenderingShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& still,
                        const std::function<bool(QWidget&, const QString&)>& save);
