#pragma once

#include "tests/framework/channels/channel_test_support.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/plugin_registrar.h"

#include <memory>
#include <optional>

// What the host gives a plug-in: a registrar over a real messenger. Calls go
// through MethodChannel and the standard codec like the application's do.
class TestRegistrar : public PluginRegistrar {
public:
    BinaryMessenger* messenger() override { return &messenger_; }
    QWidget* view() override { return nullptr; }

    // Invokes `method` on `channel` and waits for the answer.
    MethodCallOutcome call(const QString& channel, const QString& method,
                           const EncodableValue& arguments = {}) {
        auto outcome = std::make_shared<std::optional<MethodCallOutcome>>();
        MethodChannel(&messenger_, channel)
            .invokeMethod(method, arguments,
                          [outcome](const MethodCallOutcome& answer) { *outcome = answer; });
        if (!waitUntil([outcome] { return outcome->has_value(); })) {
            return MethodCallOutcome::error(QStringLiteral("test_timeout"));
        }
        return **outcome;
    }

private:
    BinaryMessenger messenger_;
};
