#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

class TimeSource;

// "Now" and the local time zone that the date formatters use: the real clock
// and the device's zone unless replaced (tests pin both).
class DateTimeContext {
public:
    static QDateTime now();
    static QTimeZone zone();
    static QDateTime toLocal(const QDateTime& time);

    // Null restores the real clock.
    static void setTimeSource(TimeSource* timeSource);
    // Nothing restores the device's zone.
    static void setTimeZone(std::optional<QTimeZone> zone);
};
