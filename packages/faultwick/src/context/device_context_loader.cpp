/*
 * load() asks the plug-in once and derives both contexts from that single reply, so the device and
 * the system part describe the same snapshot. device() and os() are pure conversions of the map,
 * and the two helpers above them decide what a missing value becomes: JSON null for a plain entry,
 * "0" for a part of the version.
 */
#include "context/device_context_loader.h"

#include "native/native_info_channel.h"

#include <QJsonValue>

namespace faultwick {

namespace {

QJsonValue deviceInfoEntry(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    return value.isValid() && !value.isNull() ? QJsonValue::fromVariant(value)
                                              : QJsonValue(QJsonValue::Null);
}

// Used for the minor and patch parts only. A missing major part must not become "0", as that would
// look like a real version, so os() tests it separately.
QString versionPart(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : QStringLiteral("0");
}

} // namespace

QCoro::Task<std::pair<DeviceContext, OsContext>>
DeviceContextLoader::load(BinaryMessenger* messenger) {
    const NativeInfoChannel channel(messenger);
    const QVariantMap info = co_await channel.getDeviceInfo();
    co_return std::pair{device(info), os(info)};
}

DeviceContext DeviceContextLoader::device(const QVariantMap& deviceInfo) {
    return DeviceContext{QJsonObject{
        {QStringLiteral("name"), deviceInfoEntry(deviceInfo, QStringLiteral("computerName"))},
        {QStringLiteral("family"), QStringLiteral("Linux")},
        {QStringLiteral("model"), deviceInfoEntry(deviceInfo, QStringLiteral("model"))},
        {QStringLiteral("arch"), deviceInfoEntry(deviceInfo, QStringLiteral("arch"))},
        {QStringLiteral("manufacturer"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("simulator"), false},
    }};
}

OsContext DeviceContextLoader::os(const QVariantMap& deviceInfo) {
    // Stays null unless a major version is known. With major 22, minor 4 and no patch the result
    // is "22.4.0"; with minor 4 alone it is null.
    QJsonValue version(QJsonValue::Null);
    const QVariant major = deviceInfo.value(QStringLiteral("majorVersion"));
    if (major.isValid() && !major.isNull()) {
        // The three values go into one arg() call, which replaces all markers in a single pass, so
        // a percent sign inside a value is not taken for a marker.
        version =
            QStringLiteral("%1.%2.%3")
                .arg(major.toString(), versionPart(deviceInfo, QStringLiteral("minorVersion")),
                     versionPart(deviceInfo, QStringLiteral("patchVersion")));
    }
    return OsContext{QJsonObject{
        {QStringLiteral("name"), QStringLiteral("Linux")},
        {QStringLiteral("version"), version},
        {QStringLiteral("kernel_version"),
         deviceInfoEntry(deviceInfo, QStringLiteral("kernelVersion"))},
        {QStringLiteral("build"), deviceInfoEntry(deviceInfo, QStringLiteral("osRelease"))},
    }};
}

} // namespace faultwick
