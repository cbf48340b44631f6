/*
 * Asks the host over a method channel whether the screen may be recorded, and requests access when
 * the answer is no. Each reply is first reduced to a yes, a no or an error text, and ensure()
 * picks its result from that. A clear no ends in false, while a host that cannot answer ends in
 * true with a log line.
 */
#include "features/call/data/sip/screen_capture_access.h"

#include "core/logging/dev_log.h"
#include "framework/channels/method_channel.h"
#include "shared/app_messenger.h"

#include <QCoroTask>

namespace {

// The host's boolean answer, or why there is none.
struct ScreenAccessAnswer {
    // Empty means there was no usable answer, which is different from false; error is filled just
    // in that case.
    std::optional<bool> granted;
    QString error;
};

ScreenAccessAnswer screenAccessAnswerOf(const MethodCallOutcome& outcome) {
    if (!outcome.isSuccess()) {
        return {std::nullopt, outcome.errorCode() + QStringLiteral(": ") + outcome.errorMessage()};
    }
    if (const bool* granted = outcome.result().getIf<bool>()) {
        return {*granted, {}};
    }
    return {std::nullopt, QStringLiteral("not a boolean answer")};
}

} // namespace

// ownMessenger_ records that a messenger was given. The QPointer alone could not tell: it also
// turns null when that messenger is destroyed, and the check would then switch to appMessenger().
ScreenCaptureAccess::ScreenCaptureAccess(BinaryMessenger* messenger)
    : messenger_(messenger), ownMessenger_(messenger != nullptr) {
}

QCoro::Task<bool> ScreenCaptureAccess::ensure() {
    const MethodChannel channel(ownMessenger_ ? messenger_.data() : appMessenger(),
                                QLatin1String(channelName));
    QCoro::Task<MethodCallOutcome> asking = channel.invoke(QStringLiteral("hasAccess"));
    // Named first: GCC 12 mishandles a co_await inside a call's argument.
    const MethodCallOutcome hasOutcome = co_await asking;
    const ScreenAccessAnswer has = screenAccessAnswerOf(hasOutcome);
    if (has.granted == true) {
        co_return true;
    }
    // Here the host answered with a plain no, so access is requested. Even a yes to the request
    // gives false for this attempt.
    if (has.granted) {
        QCoro::Task<MethodCallOutcome> requesting = channel.invoke(QStringLiteral("requestAccess"));
        const MethodCallOutcome requestedOutcome = co_await requesting;
        const ScreenAccessAnswer requested = screenAccessAnswerOf(requestedOutcome);
        if (requested.granted) {
            // Sharing starts on the next try, once the user has granted access.
            co_return false;
        }
        devLogAs<ScreenCaptureAccess>(QStringLiteral("Screen Recording check failed: ") +
                                      requested.error);
        co_return true;
    }
    devLogAs<ScreenCaptureAccess>(QStringLiteral("Screen Recording check failed: ") + has.error);
    co_return true;
}
