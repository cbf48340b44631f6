#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The own profile: the user profile side sheet, the desktop edit sheet, the active devices
// sheet, the delete-account sheet (ticked, the name typed), the account-deleted page, the
// profile tab and its edit sheet, light and dark, English and Myanmar, over a still profile.
// Leaves the sheets closed.
bool saveProfileShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save);
