#pragma once

#include "faultwick_plugin.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_call.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace faultwick::test {

// The plug-in "faultwick" on a real messenger, answering both of its channels. By default
// every method goes to the real FaultwickPlugin; a test may instead have a method answer an
// error, a given value, or nothing at all, and counts the calls that reached it.
class ScriptedPlugin {
public:
    enum class Mode { Real, Error, NotImplemented, Value, Silent };

    explicit ScriptedPlugin(BinaryMessenger& messenger,
                            const QString& systemRoot = QStringLiteral("/"))
        : real_(std::make_shared<FaultwickPlugin>(systemRoot)) {
        const auto handler = [this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            handle(call, std::move(result));
        };
        MethodChannel(&messenger, QStringLiteral("faultwick")).setMethodCallHandler(handler);
        MethodChannel(&messenger, QStringLiteral("faultwick/native_info"))
            .setMethodCallHandler(handler);
    }

    void answer(const QString& method, Mode mode, EncodableValue value = {}) {
        modes_[method] = {mode, std::move(value)};
    }

    int calls(const QString& method) const {
        int count = 0;
        for (const MethodCall& call : log) {
            count += call.method == method ? 1 : 0;
        }
        return count;
    }

    QList<MethodCall> log;

private:
    struct Script {
        Mode mode = Mode::Real;
        EncodableValue value;
    };

    void handle(const MethodCall& call, std::unique_ptr<MethodResult> result) {
        log.append(call);
        const Script script = modes_.value(call.method);
        switch (script.mode) {
        case Mode::Real:
            real_->handleMethodCall(call, std::move(result));
            break;
        case Mode::Error:
            result->error(QStringLiteral("UNAVAILABLE"), QStringLiteral("scripted failure"));
            break;
        case Mode::NotImplemented:
            result->notImplemented();
            break;
        case Mode::Value:
            result->success(script.value);
            break;
        case Mode::Silent:
            // Kept unanswered, so the caller waits for ever.
            silent_.push_back(std::move(result));
            break;
        }
    }

    std::shared_ptr<FaultwickPlugin> real_;
    QHash<QString, Script> modes_;
    std::vector<std::unique_ptr<MethodResult>> silent_;
};

} // namespace faultwick::test
