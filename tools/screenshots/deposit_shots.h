#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The deposit top-up flow (light and dark, English and Myanmar): the checkout with a slip
// going up, the waiting page and both results; also the empty checkout and the "Sorry!"
// dialog. Serves its own banks and request; leaves the pages closed.
bool saveDepositShots(QWidget& window, MyApp& app, ProviderContainer& container,
                      StillBackend& backend,
                      const std::function<bool(QWidget&, const QString&)>& save);
