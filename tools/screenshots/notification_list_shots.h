#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The notification list with its day groups and badges (desktop and a phone's width) and the
// filter sheet; light and dark, English and Myanmar.
bool saveNotificationListShots(QWidget& window, MyApp& app,
                               const std::function<bool(QWidget&, const QString&)>& save);
