#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The settings hub (desktop and a 420 px window), the personal settings with the display
// setting and its preview at each text size, the chat setting, and the interface and
// language sheets: light and dark, English and Myanmar. Leaves the pages closed.
bool saveSettingsShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       const std::function<bool(QWidget&, const QString&)>& save);
