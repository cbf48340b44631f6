/*
 * Both queries go through call(), which turns a failed outcome into an exception, a null result
 * into an empty map and any other result into coerce()'s text-keyed map. The application query
 * looks in the shared cache first and fills it only after call() has returned, so an exception
 * leaves the cache as it was.
 */
#include "native/native_info_channel.h"

#include "native/platform_call_error.h"

#include <optional>
#include <stdexcept>

namespace faultwick {

namespace {

// Returned by reference, so callers read, assign and reset one static object. An empty map held in
// the optional still counts as a hit; only a disengaged optional leads to a call.
std::optional<QVariantMap>& appInfoCache() {
    static std::optional<QVariantMap> cache;
    return cache;
}

// Used for the error text alone: a list payload ends the message with "List", and a value that
// passes none of the tests is reported as "Null".
QString kindName(const EncodableValue& value) {
    if (value.getIf<bool>()) {
        return QStringLiteral("bool");
    }
    if (value.getIf<std::int64_t>()) {
        return QStringLiteral("int");
    }
    if (value.getIf<double>()) {
        return QStringLiteral("double");
    }
    if (value.getIf<QString>()) {
        return QStringLiteral("String");
    }
    if (value.getIf<QByteArray>()) {
        return QStringLiteral("Uint8List");
    }
    if (value.getIf<EncodableList>()) {
        return QStringLiteral("List");
    }
    if (value.getIf<EncodableMap>()) {
        return QStringLiteral("Map");
    }
    return QStringLiteral("Null");
}

// Keys of different types can end up with the same text, such as the integer 1 and the string "1";
// coerce() then keeps the one it visits last.
QString keyText(const EncodableValue& key) {
    if (const auto* text = key.getIf<QString>()) {
        return *text;
    }
    if (const auto* number = key.getIf<std::int64_t>()) {
        return QString::number(*number);
    }
    if (const auto* number = key.getIf<double>()) {
        // Six significant digits by default, so 1234567.0 becomes "1.23457e+06".
        return QString::number(*number);
    }
    if (const auto* flag = key.getIf<bool>()) {
        return *flag ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (key.isNull()) {
        return QStringLiteral("null");
    }
    return key.toVariant().toString();
}

} // namespace

NativeInfoChannel::NativeInfoChannel(BinaryMessenger* messenger)
    : channel_(messenger, QString::fromLatin1(channelName)) {
}

QCoro::Task<QVariantMap> NativeInfoChannel::getDeviceInfo() const {
    co_return co_await call(QStringLiteral("getDeviceInfo"));
}

QCoro::Task<QVariantMap> NativeInfoChannel::getAppInfo() const {
    if (appInfoCache()) {
        co_return *appInfoCache();
    }
    QVariantMap info = co_await call(QStringLiteral("getAppInfo"));
    appInfoCache() = info;
    co_return info;
}

void NativeInfoChannel::clearAppInfoCache() {
    appInfoCache().reset();
}

QVariantMap NativeInfoChannel::coerce(const EncodableValue& payload) {
    const auto* map = payload.getIf<EncodableMap>();
    if (!map) {
        throw std::logic_error(
            ("native_info: unexpected payload type " + kindName(payload)).toStdString());
    }
    QVariantMap result;
    for (const auto& [key, value] : *map) {
        result.insert(keyText(key), value.toVariant());
    }
    return result;
}

QCoro::Task<QVariantMap> NativeInfoChannel::call(QString method) const {
    // The channel is a cheap value; a copy keeps this frame independent of the caller's.
    const MethodChannel channel = channel_;
    const MethodCallOutcome outcome = co_await channel.invoke(std::move(method));
    if (!outcome.isSuccess()) {
        throw PlatformCallError(outcome);
    }
    // Must come before coerce(), which would refuse a null payload.
    if (outcome.result().isNull()) {
        co_return QVariantMap{};
    }
    co_return coerce(outcome.result());
}

} // namespace faultwick
