#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The Cloud PBX page (light and dark, English and Myanmar): the connected tabs (audio
// library, call routing, disconnection), the not-connected view and the setup sheet's three
// steps. Serves its own connection, sounds and number; leaves the pages closed.
bool savePbxShots(QWidget& window, MyApp& app, ProviderContainer& container, StillBackend& backend,
                  const std::function<bool(QWidget&, const QString&)>& save);
