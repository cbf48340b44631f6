/*
 * load() awaits the plug-in's application information, then reads the lifecycle state and the
 * clock and hands all three to build(), which only assembles the JSON object. Because build() does
 * no waiting and reads no clock itself, its result depends on its arguments alone.
 */
#include "context/app_context_loader.h"

#include "framework/async/time_source.h"
#include "model/iso_time.h"
#include "native/native_info_channel.h"

#include <QJsonValue>

namespace faultwick {

namespace {

// Turns a missing or null entry into JSON null, so the context keeps the same set of keys whatever
// the plug-in answered.
QJsonValue appInfoEntry(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    return value.isValid() && !value.isNull() ? QJsonValue::fromVariant(value)
                                              : QJsonValue(QJsonValue::Null);
}

} // namespace

QCoro::Task<AppContext> AppContextLoader::load(BinaryMessenger* messenger,
                                               std::shared_ptr<AppLifecycle> lifecycle,
                                               const TimeSource& clock) {
    const NativeInfoChannel channel(messenger);
    const QVariantMap info = co_await channel.getAppInfo();
    // Read after the await, so the state is that of the moment of collection and not of the call.
    // The shared pointer is taken by value, which keeps the lifecycle object alive while the
    // coroutine is suspended; a null pointer gives an unknown state.
    const std::optional<AppLifecycleState> state =
        lifecycle ? lifecycle->state() : std::optional<AppLifecycleState>();
    co_return build(info, clock.now().toUTC(), state);
}

AppContext AppContextLoader::build(const QVariantMap& appInfo, const QDateTime& collectedAt,
                                   std::optional<AppLifecycleState> state) {
    return AppContext{QJsonObject{
        {QStringLiteral("app_name"), appInfoEntry(appInfo, QStringLiteral("appName"))},
        {QStringLiteral("app_identifier"), appInfoEntry(appInfo, QStringLiteral("packageName"))},
        {QStringLiteral("app_version"), appInfoEntry(appInfo, QStringLiteral("version"))},
        {QStringLiteral("app_build"), appInfoEntry(appInfo, QStringLiteral("buildNumber"))},
        {QStringLiteral("app_start_time"), toIsoUtc(collectedAt)},
        {QStringLiteral("in_foreground"),
         state ? QJsonValue(*state == AppLifecycleState::Resumed) : QJsonValue(QJsonValue::Null)},
    }};
}

} // namespace faultwick
