/*
 * Answers calls from two channels with one shared plug-in object. Registration puts the same
 * handler on both, and the handler passes each call to a dispatcher that chooses by method name
 * alone, so the channel a call came on makes no difference. The information maps are built anew
 * for each request, while the flag for the exception hook belongs to the whole process and
 * outlasts any one instance.
 */
#include "faultwick_plugin.h"

#include "app_bundle_info.h"
#include "native_crash_handler.h"
#include "system_info.h"
#include "uncaught_exception_hook.h"

#include "framework/channels/method_channel.h"
#include "framework/channels/plugin_registrar.h"

#include <QFile>

namespace {

// The uncaught-exception hook goes in once per process, at the first install
// that arms the recorder, so it saves the handler in force before it.
bool hookInstalled = false;

} // namespace

void FaultwickPlugin::registerWithRegistrar(PluginRegistrar* registrar) {
    // A null registrar is accepted and registers nothing.
    if (registrar != nullptr) {
        registerWithMessenger(registrar->messenger(), std::make_shared<FaultwickPlugin>());
    }
}

void FaultwickPlugin::registerWithMessenger(BinaryMessenger* messenger,
                                            std::shared_ptr<FaultwickPlugin> plugin) {
    // The captured shared pointer is what keeps the plug-in alive: each channel's handler holds a
    // copy, so the object lasts until the last of them is gone.
    const auto handler = [plugin](const MethodCall& call, std::unique_ptr<MethodResult> result) {
        plugin->handleMethodCall(call, std::move(result));
    };
    MethodChannel(messenger, QStringLiteral("faultwick")).setMethodCallHandler(handler);
    MethodChannel(messenger, QStringLiteral("faultwick/native_info")).setMethodCallHandler(handler);
}

FaultwickPlugin::FaultwickPlugin(QString systemRoot) : systemRoot_(std::move(systemRoot)) {
}

void FaultwickPlugin::handleMethodCall(const MethodCall& call,
                                       std::unique_ptr<MethodResult> result) {
    if (call.method == QLatin1String("getPlatformVersion")) {
        result->success(SystemInfo(systemRoot_).platformVersion());
    } else if (call.method == QLatin1String("getDeviceInfo")) {
        result->success(buildDeviceInfo());
    } else if (call.method == QLatin1String("getAppInfo")) {
        result->success(buildAppInfo());
    } else if (call.method == QLatin1String("installCrashHandler")) {
        // Passed by reference, so this function still owns the result and the helper must answer
        // before it returns.
        installCrashHandler(call.arguments, *result);
    } else {
        result->notImplemented();
    }
}

void FaultwickPlugin::installCrashHandler(const EncodableValue& arguments, MethodResult& result) {
    const QString* directory = arguments.getIf<QString>();
    // A value of another type gives a null pointer here, so a missing, non-string or empty path
    // ends in the same error and leaves the recorder untouched.
    if (directory == nullptr || directory->isEmpty()) {
        result.error(QStringLiteral("bad_args"),
                     QStringLiteral("installCrashHandler expects a directory path string"));
        return;
    }
    // The encoded path is a temporary that lives until the end of this statement, long enough for
    // the call itself. Only a return value of exactly 1 counts as armed.
    const bool armed = fwq_crash_install(QFile::encodeName(*directory).constData(), "linux") == 1;
    // If a first install fails and a second succeeds, the hook goes in at the second; a third
    // success skips it. Installing it twice would make the hook save itself as the previous
    // handler.
    if (armed && !hookInstalled) {
        hookInstalled = true;
        fwqInstallUncaughtExceptionHandler();
    }
    // A recorder that could not be armed is reported as a successful call with the value false;
    // the error reply is kept for bad arguments.
    result.success(armed);
}

EncodableMap FaultwickPlugin::buildDeviceInfo() const {
    const SystemInfo system(systemRoot_);
    // Read once, so the three version numbers below come from the same reading.
    const SystemInfo::OsVersion os = system.osVersion();
    return {
        {QStringLiteral("computerName"), system.hostName()},
        {QStringLiteral("model"), system.model()},
        {QStringLiteral("arch"), SystemInfo::architecture()},
        {QStringLiteral("kernelVersion"), system.kernelVersion()},
        {QStringLiteral("osRelease"), system.kernelRelease()},
        {QStringLiteral("majorVersion"), EncodableValue(os.major)},
        {QStringLiteral("minorVersion"), EncodableValue(os.minor)},
        {QStringLiteral("patchVersion"), EncodableValue(os.patch)},
    };
}

EncodableMap FaultwickPlugin::buildAppInfo() {
    const AppBundleInfo app = AppBundleInfo::current();
    return {
        {QStringLiteral("appName"), app.name},
        {QStringLiteral("packageName"), app.identifier},
        {QStringLiteral("version"), app.version},
        {QStringLiteral("buildNumber"), app.build},
    };
}

extern "C" void FaultwickPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    FaultwickPlugin::registerWithRegistrar(registrar);
}
