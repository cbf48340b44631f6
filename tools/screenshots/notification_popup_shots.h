#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The pop-up card of a mention and the reminder card over the app (desktop and a phone's
// width), the sound sheet with a preview running, the title-bar sound menu and the phone's
// sound bottom sheet; light and dark, English and Myanmar.
bool saveNotificationPopupShots(QWidget& window, MyApp& app,
                                const std::function<bool(QWidget&, const QString&)>& save);
