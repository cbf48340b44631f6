#pragma once

#include <QString>

#include <functional>

class MyApp;
class ProviderContainer;
class QWidget;
class StillBackend;

// Raising a ticket: the template picker with a chosen card and its host-company groups, the
// form of a standard, a default_1 and a default_2 template, and a failed submission's toast;
// light and dark, English and Myanmar. `dropToast` takes the refusal's toast down again.
bool saveTicketFormShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend, const std::function<void()>& dropToast,
                         const std::function<bool(QWidget&, const QString&)>& save);
