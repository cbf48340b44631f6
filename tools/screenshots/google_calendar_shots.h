#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The Google Calendar unlinking sheet over a linked account, and while it unlinks; light and
// dark, English and Myanmar.
bool saveGoogleCalendarShots(QWidget& window, MyApp& app,
                             const std::function<bool(QWidget&, const QString&)>& save);
