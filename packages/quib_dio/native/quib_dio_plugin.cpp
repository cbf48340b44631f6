/*
 * Answers method calls on the "quib_dio" channel with facts about the system and the application.
 * Registration ties a plugin instance to the channel's handler, and each call is dispatched by its
 * method name to a freshly read answer.
 */
#include "quib_dio_plugin.h"

#include "app_bundle_info.h"
#include "system_info.h"

#include "framework/channels/method_channel.h"
#include "framework/channels/plugin_registrar.h"

void QUIBDioPlugin::registerWithRegistrar(PluginRegistrar* registrar) {
    // A null registrar registers nothing.
    if (registrar != nullptr) {
        registerWithMessenger(registrar->messenger(), std::make_shared<QUIBDioPlugin>());
    }
}

void QUIBDioPlugin::registerWithMessenger(BinaryMessenger* messenger,
                                          std::shared_ptr<QUIBDioPlugin> plugin) {
    MethodChannel(messenger, QStringLiteral("quib_dio"))
        .setMethodCallHandler(
            [plugin](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                plugin->handleMethodCall(call, std::move(result));
            });
}

QUIBDioPlugin::QUIBDioPlugin(QString systemRoot) : systemRoot_(std::move(systemRoot)) {
}

// Each branch answers the result exactly once; names are matched exactly, and others get
// notImplemented.
void QUIBDioPlugin::handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result) {
    if (call.method == QLatin1String("getPlatformVersion")) {
        result->success(SystemInfo(systemRoot_).platformVersion());
    } else if (call.method == QLatin1String("getDeviceInfo")) {
        result->success(deviceInfo());
    } else {
        result->notImplemented();
    }
}

EncodableMap QUIBDioPlugin::deviceInfo() const {
    // Built per call from the stored root, so no system data is kept between calls.
    const SystemInfo system(systemRoot_);
    const SystemInfo::OsVersion os = system.osVersion();
    const AppBundleInfo app = AppBundleInfo::current();
    // The version decides whether there is any value; the build only extends it.
    QString appVersion;
    // "1.4.0" with build "212" gives "1.4.0+212". A build without a version leaves the value a
    // null string.
    if (!app.version.isEmpty()) {
        appVersion = app.build.isEmpty() ? app.version : app.version + QLatin1Char('+') + app.build;
    }
    return {
        {QStringLiteral("model"), system.model()},
        {QStringLiteral("os"),
         QStringLiteral("Linux %1.%2.%3").arg(os.major).arg(os.minor).arg(os.patch)},
        {QStringLiteral("appVersion"), appVersion},
    };
}

// C linkage keeps the symbol name unmangled, so it can be found by its plain name.
extern "C" void QUIBDioPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    QUIBDioPlugin::registerWithRegistrar(registrar);
}
