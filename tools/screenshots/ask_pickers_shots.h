#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// The company assistant's scan-area menu with two areas ticked, a personal chat's model menu,
// the three clean-up confirmations, and at a narrow width the history page (searched) and the
// clean-up page, each in the four looks. Serves its own areas, models and sessions.
bool saveAskPickersShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend,
                         const std::function<bool(QWidget&, const QString&)>& save);
