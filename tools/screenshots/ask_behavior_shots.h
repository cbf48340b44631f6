#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The assistant's behaviour sheet in company mode with a quota and in individual mode
// unlimited, and its name editor (light and dark, English and Myanmar).
bool saveAskBehaviorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save);
