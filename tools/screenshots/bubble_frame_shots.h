#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// A conversation of bubble frames over the shell: own and others' frames, a long body
// behind "See More" and one opened, the forwarded label, reactions with the lone tick
// badge, self-delete chips and the seen-by card, light and dark, English and Myanmar.
bool saveBubbleFrameShots(QWidget& window, MyApp& app, ProviderContainer& container,
                          const std::function<bool(QWidget&, const QString&)>& save);
