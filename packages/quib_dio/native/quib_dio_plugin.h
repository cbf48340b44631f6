#pragma once

#include "framework/channels/encodable_value.h"

#include <QString>

#include <memory>

class BinaryMessenger;
class MethodResult;
class PluginRegistrar;
struct MethodCall;

// Native plug-in "quib_dio": the machine model, the operating system version
// and the application version for the HTTP layer.
class QUIBDioPlugin {
public:
    static void registerWithRegistrar(PluginRegistrar* registrar);
    // Answers the channel "quib_dio" on `messenger` with `plugin`, which the
    // channel keeps alive.
    static void registerWithMessenger(BinaryMessenger* messenger,
                                      std::shared_ptr<QUIBDioPlugin> plugin);

    // The machine's facts are read below `systemRoot`; tests give a folder of their own.
    explicit QUIBDioPlugin(QString systemRoot = QStringLiteral("/"));

    void handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result);

private:
    EncodableMap deviceInfo() const;

    QString systemRoot_;
};

// Registration entry point called by the host's plug-in registrant.
extern "C" void QUIBDioPluginRegisterWithRegistrar(PluginRegistrar* registrar);
