#pragma once

#include "framework/channels/method_call_outcome.h"

#include <QString>

#include <stdexcept>

namespace faultwick {

// A method call to the native plug-in that did not succeed: the plug-in is missing (nobody
// answers the channel, or it does not implement the method) or it answered with an error.
// what(): "PlatformException(<code>, <message>)", or "MissingPluginException(<message>)".
class PlatformCallError : public std::runtime_error {
public:
    explicit PlatformCallError(const MethodCallOutcome& outcome);

    // Missing plug-in and not-implemented replies count alike: either way nothing on the
    // native side can do the call.
    bool isMissingPlugin() const { return missingPlugin_; }
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

private:
    bool missingPlugin_ = false;
    QString code_;
    QString message_;
};

} // namespace faultwick
