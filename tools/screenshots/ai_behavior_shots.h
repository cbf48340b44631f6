#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The AI behaviour manager, the create sheet's two steps, the edit sheet and the assignment
// sheet (light and dark, English and Myanmar), and the deactivation sheet, the avatar sheet
// and the mobile manager page in light English. Serves its own behaviours.
bool saveAiBehaviorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
