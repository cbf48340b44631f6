#pragma once

#include "framework/channels/encodable_value.h"

#include <QString>

#include <memory>

class BinaryMessenger;
class MethodResult;
class PluginRegistrar;
struct MethodCall;

// Native plug-in of the error-reporting library: arms the crash recorder and
// answers device and application information. One instance answers both
// channels, "faultwick" and "faultwick/native_info", alike.
class FaultwickPlugin {
public:
    static void registerWithRegistrar(PluginRegistrar* registrar);
    // Answers both channels on `messenger` with `plugin`, which they keep alive.
    static void registerWithMessenger(BinaryMessenger* messenger,
                                      std::shared_ptr<FaultwickPlugin> plugin);

    // The machine's facts are read below `systemRoot`; tests give a folder of their own.
    explicit FaultwickPlugin(QString systemRoot = QStringLiteral("/"));

    void handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result);

private:
    void installCrashHandler(const EncodableValue& arguments, MethodResult& result);
    EncodableMap buildDeviceInfo() const;
    static EncodableMap buildAppInfo();

    QString systemRoot_;
};

// Registration entry point called by the host's plug-in registrant.
extern "C" void FaultwickPluginRegisterWithRegistrar(PluginRegistrar* registrar);
