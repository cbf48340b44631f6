#include "quib_version_checker_plugin.h"

#include "system_info.h"

#include "framework/channels/method_channel.h"
#include "framework/channels/plugin_registrar.h"

void QuibVersionCheckerPlugin::registerWithRegistrar(PluginRegistrar* registrar) {
    if (registrar != nullptr) {
        registerWithMessenger(registrar->messenger(), std::make_shared<QuibVersionCheckerPlugin>());
    }
}

void QuibVersionCheckerPlugin::registerWithMessenger(
    BinaryMessenger* messenger, std::shared_ptr<QuibVersionCheckerPlugin> plugin) {
    MethodChannel(messenger, QStringLiteral("quib_version_checker"))
        .setMethodCallHandler(
            [plugin](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                plugin->handleMethodCall(call, std::move(result));
            });
}

QuibVersionCheckerPlugin::QuibVersionCheckerPlugin(QString systemRoot)
    : systemRoot_(std::move(systemRoot)) {
}

void QuibVersionCheckerPlugin::handleMethodCall(const MethodCall& call,
                                                std::unique_ptr<MethodResult> result) {
    if (call.method == QLatin1String("getPlatformVersion")) {
        result->success(SystemInfo(systemRoot_).platformVersion());
    } else {
        result->notImplemented();
    }
}

extern "C" void QuibVersionCheckerPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    QuibVersionCheckerPlugin::registerWithRegistrar(registrar);
}
