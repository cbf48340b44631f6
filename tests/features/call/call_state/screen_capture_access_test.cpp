/*
 * Checks how ensure() turns the host's answers over a method channel into a yes or no for screen
 * sharing. It asks "hasAccess" first and sends "requestAccess" when the answer is false. A failed
 * or unanswered call is logged and counts as allowed, which leaves the decision to the capture
 * itself.
 */
#include "dev_log_capture.h"
#include "features/call/data/sip/screen_capture_access.h"
#include "framework/async/coro.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"

#include <gtest/gtest.h>

namespace {

// What the host answers to one method: a boolean, or an error.
using HostScreenAnswer = std::variant<bool, QString>;

// A missing permission gives false even when the request succeeds, so the user has to start
// sharing again. An error in either call gives true.
TEST(ScreenCaptureAccess, AsksTheHostAndRequestsAccessWhenItIsMissing) {
    struct Case {
        const char* what;
        std::optional<HostScreenAnswer> hasAccess; // none: nobody handles the channel
        std::optional<HostScreenAnswer> requestAccess;
        bool allowed;
        QStringList asked;
        bool logsFailure;
    };
    const Case cases[] = {
        {"granted", true, std::nullopt, true, {"hasAccess"}, false},
        {"missing: the host asks the user, sharing waits for the next try",
         false,
         true,
         false,
         {"hasAccess", "requestAccess"},
         false},
        {"missing and refused", false, false, false, {"hasAccess", "requestAccess"}, false},
        {"the check fails: the capture decides",
         QString("boom"),
         std::nullopt,
         true,
         {"hasAccess"},
         true},
        {"the request fails: the capture decides",
         false,
         QString("boom"),
         true,
         {"hasAccess", "requestAccess"},
         true},
        {"no host channel", std::nullopt, std::nullopt, true, {}, true},
    };
    for (const Case& c : cases) {
        BinaryMessenger messenger;
        QStringList asked;
        // With no handler set, the channel has nobody to answer, which is how the last row plays a
        // platform without this host code.
        if (c.hasAccess) {
            MethodChannel(&messenger, QLatin1String(ScreenCaptureAccess::channelName))
                .setMethodCallHandler(
                    [&](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                        asked << call.method;
                        // Any method other than "hasAccess" gets the second answer, and `asked`
                        // shows whether it was reached at all.
                        const std::optional<HostScreenAnswer>& answer =
                            call.method == "hasAccess" ? c.hasAccess : c.requestAccess;
                        if (!answer) {
                            result->notImplemented();
                        } else if (const bool* granted = std::get_if<bool>(&*answer)) {
                            result->success(*granted);
                        } else {
                            result->error("failed", std::get<QString>(*answer));
                        }
                    });
        }
        // Created before the call so that it catches the failure line, which the last check looks
        // for as a substring.
        DevLogCapture log;
        ScreenCaptureAccess access(&messenger);
        EXPECT_EQ(runTask(access.ensure()), c.allowed) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(
            log.lines.join('\n').contains("ScreenCaptureAccess: Screen Recording check failed"),
            c.logsFailure)
            << c.what;
    }
}

} // namespace
