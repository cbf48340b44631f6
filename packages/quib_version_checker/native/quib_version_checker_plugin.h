#pragma once

#include <QString>

#include <memory>

class BinaryMessenger;
class MethodResult;
class PluginRegistrar;
struct MethodCall;

// Native plug-in "quib_version_checker": the operating system's version.
class QuibVersionCheckerPlugin {
public:
    static void registerWithRegistrar(PluginRegistrar* registrar);
    // Answers the channel "quib_version_checker" on `messenger` with `plugin`,
    // which the channel keeps alive.
    static void registerWithMessenger(BinaryMessenger* messenger,
                                      std::shared_ptr<QuibVersionCheckerPlugin> plugin);

    // The system's version is read below `systemRoot`; tests give a folder of their own.
    explicit QuibVersionCheckerPlugin(QString systemRoot = QStringLiteral("/"));

    void handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result);

private:
    QString systemRoot_;
};

// Registration entry point called by the host's plug-in registrant.
extern "C" void QuibVersionCheckerPluginRegisterWithRegistrar(PluginRegistrar* registrar);
