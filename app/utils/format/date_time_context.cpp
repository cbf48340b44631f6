#include "utils/format/date_time_context.h"

#include "framework/async/time_source.h"

namespace {

TimeSource* clockOverride = nullptr;
std::optional<QTimeZone> zoneOverride;

} // namespace

QDateTime DateTimeContext::now() {
    return clockOverride ? clockOverride->now() : QDateTime::currentDateTimeUtc();
}

QTimeZone DateTimeContext::zone() {
    return zoneOverride ? *zoneOverride : QTimeZone::systemTimeZone();
}

QDateTime DateTimeContext::toLocal(const QDateTime& time) {
    return zoneOverride ? time.toTimeZone(*zoneOverride) : time.toLocalTime();
}

void DateTimeContext::setTimeSource(TimeSource* timeSource) {
    clockOverride = timeSource;
}

void DateTimeContext::setTimeZone(std::optional<QTimeZone> zone) {
    zoneOverride = std::move(zone);
}
