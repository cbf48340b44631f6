#pragma once

#include "udid_store.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>

class BinaryMessenger;
class MethodResult;
class PluginRegistrar;
struct MethodCall;

// Native plug-in "quib_udid": a stable identifier of the machine, its machine
// id copied once into the secret store and read from there afterwards, plain
// ("getUDID") or as a SHA-256 digest ("getConsistentUDID").
class QuibUdidPlugin : public std::enable_shared_from_this<QuibUdidPlugin> {
public:
    static void registerWithRegistrar(PluginRegistrar* registrar);
    // Answers the channel "quib_udid" on `messenger` with `plugin`, which the
    // channel keeps alive.
    static void registerWithMessenger(BinaryMessenger* messenger,
                                      std::shared_ptr<QuibUdidPlugin> plugin);

    // The secret service item (service "com.tolvik.quib_udid", account
    // "udid"), or a 0600 file in the application data folder without one.
    static std::unique_ptr<UdidStore> defaultStore();

    // The machine id is read below `systemRoot`; tests give a folder of their own.
    explicit QuibUdidPlugin(std::unique_ptr<UdidStore> store = defaultStore(),
                            QString systemRoot = QStringLiteral("/"));

    // Must be owned by a std::shared_ptr: answers may wait for the store.
    void handleMethodCall(const MethodCall& call, std::unique_ptr<MethodResult> result);

    // SHA-256 of the UTF-8 text as 64 lower-case hexadecimal digits.
    static QString sha256Hex(const QString& text);

private:
    struct Request {
        std::unique_ptr<MethodResult> result;
        bool digest = false;
    };

    // Calls are served one at a time, so two first calls cannot both find the
    // store empty and both write it.
    void getUdid(Request request);
    void serveNext();
    void onRead(const UdidStore::Read& read);
    void finish(const QString& identifier);
    void fail(const QString& details);
    // Answers the oldest call, then starts on the next one.
    void answerOldest(const std::function<void(Request&)>& answer);
    QString hardwareUUID() const;

    std::unique_ptr<UdidStore> store_;
    QString systemRoot_;
    std::deque<Request> pending_;
};

// Registration entry point called by the host's plug-in registrant.
extern "C" void QuibUdidPluginRegisterWithRegistrar(PluginRegistrar* registrar);
