/*
 * Turns an unsuccessful outcome into an exception that keeps its own text, flag, code and message.
 * One test, isMissing(), decides both the wording and the flag, so the two agree.
 */
#include "native/platform_call_error.h"

namespace faultwick {

namespace {

bool isMissing(const MethodCallOutcome& outcome) {
    return outcome.kind() == MethodCallOutcome::Kind::MissingPlugin ||
           outcome.kind() == MethodCallOutcome::Kind::NotImplemented;
}

std::string describe(const MethodCallOutcome& outcome) {
    if (isMissing(outcome)) {
        // This wording leaves out the error code, which stays readable through code().
        return QStringLiteral("MissingPluginException(%1)")
            .arg(outcome.errorMessage())
            .toStdString();
    }
    return QStringLiteral("PlatformException(%1, %2)")
        .arg(outcome.errorCode(), outcome.errorMessage())
        .toStdString();
}

} // namespace

PlatformCallError::PlatformCallError(const MethodCallOutcome& outcome)
    : std::runtime_error(describe(outcome)), missingPlugin_(isMissing(outcome)),
      code_(outcome.errorCode()), message_(outcome.errorMessage()) {
}

} // namespace faultwick
