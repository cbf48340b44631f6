#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// Forward targets and a member's profile card for the sheets below.
void serveRenderingActionData(StillBackend& backend);

// The message action sheet, who reacted, the forward sheet and the profile card over the
// open chat page, light and dark, English and Myanmar ("rendering_<what>_<look>").
bool saveRenderingActionShots(QWidget& window, MyApp& app, ProviderContainer& container,
                              const std::function<bool(QWidget&, const QString&)>& save);
