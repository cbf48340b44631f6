#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The meeting-minute calendar page in its day, week and month views over a seeded month
// (desktop, light and dark, English and Myanmar; the narrow form in two looks), the day's
// overlapping minutes, a month without minutes, and a range that fails and one that cannot
// connect.
bool saveMeetingMinuteCalendarShots(MyApp& app,
                                    const std::function<bool(QWidget&, const QString&)>& save);
