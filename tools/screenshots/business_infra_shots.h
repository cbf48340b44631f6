#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;

// The business canvas (light and dark, English and Myanmar): the full page with the sample
// canvas's cards and links, the connect hint, the ownership note, the card form with each
// entity category and the unsaved-changes dialog. Leaves the page closed.
bool saveBusinessInfraShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            const std::function<bool(QWidget&, const QString&)>& save);
