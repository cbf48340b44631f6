#pragma once

#include <QString>

#include <functional>

class MyApp;
class QWidget;

// The calendar's painted views over a seeded March 2025 (today the 12th, 10:00): the month
// grid (past, running and busy days; the compact form on a narrow window), the day list and
// the day sheet, the phone header with its month and year strips, the view-mode sheet, the
// day and week panels with overlaps and an all-day event, and the preview of one day and of
// several days; light and dark, English and Myanmar.
bool saveEventCalendarShots(MyApp& app, const std::function<bool(QWidget&, const QString&)>& save);
