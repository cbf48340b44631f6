#pragma once

#include "framework/channels/method_channel.h"

#include <QCoroTask>
#include <QVariantMap>

class BinaryMessenger;
class EncodableValue;

namespace faultwick {

// The client of the plug-in's information channel "faultwick/native_info". The application
// information is asked once per process and then served from a process-wide cache; the device
// information is asked anew each time. Failed calls (no plug-in, an error reply) throw
// PlatformCallError and store nothing. UI thread only.
class NativeInfoChannel {
public:
    static constexpr const char* channelName = "faultwick/native_info";

    // A null messenger behaves like a missing plug-in.
    explicit NativeInfoChannel(BinaryMessenger* messenger);

    // computerName, model, arch, kernelVersion, osRelease, majorVersion, minorVersion,
    // patchVersion; a null reply counts as an empty map.
    QCoro::Task<QVariantMap> getDeviceInfo() const;
    // appName, packageName, version, buildNumber; cached after the first success (an empty
    // map too).
    QCoro::Task<QVariantMap> getAppInfo() const;

    // Nothing in the library clears the cache; a test that stands for a fresh process does.
    static void clearAppInfoCache();

    // A map reply with every key in its text form (integer keys as decimal text); any other
    // payload throws std::logic_error "native_info: unexpected payload type <type>".
    static QVariantMap coerce(const EncodableValue& payload);

private:
    QCoro::Task<QVariantMap> call(QString method) const;

    MethodChannel channel_;
};

} // namespace faultwick
