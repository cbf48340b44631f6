/*
 * Builds each kind of outcome from a default-constructed success, overwriting only the kind and
 * the fields that apply, so the rest keep their defaults. The two special kinds take their codes
 * from the shared static functions, which keeps the text the same wherever it is compared or
 * reported.
 */
#include "method_call_outcome.h"

#include <QDebug>

MethodCallOutcome MethodCallOutcome::success(EncodableValue result) {
    MethodCallOutcome outcome;
    outcome.result_ = std::move(result);
    return outcome;
}

MethodCallOutcome MethodCallOutcome::error(QString code, QString message, EncodableValue details) {
    MethodCallOutcome outcome;
    outcome.kind_ = Kind::Error;
    outcome.errorCode_ = std::move(code);
    outcome.errorMessage_ = std::move(message);
    outcome.errorDetails_ = std::move(details);
    return outcome;
}

MethodCallOutcome MethodCallOutcome::notImplemented(QString message) {
    MethodCallOutcome outcome;
    outcome.kind_ = Kind::NotImplemented;
    outcome.errorCode_ = notImplementedCode();
    outcome.errorMessage_ = std::move(message);
    return outcome;
}

MethodCallOutcome MethodCallOutcome::missingPlugin(const QString& channel) {
    MethodCallOutcome outcome;
    outcome.kind_ = Kind::MissingPlugin;
    outcome.errorCode_ = missingPluginCode();
    outcome.errorMessage_ = QStringLiteral("No handler is registered on channel %1").arg(channel);
    return outcome;
}

QDebug operator<<(QDebug debug, const MethodCallOutcome& outcome) {
    // nospace() changes the caller's stream; the saver restores its settings on return. With
    // default quoting, error("bad", "no") prints "bad"("no", followed by the details and a closing
    // bracket.
    QDebugStateSaver saver(debug);
    debug.nospace();
    if (outcome.isSuccess()) {
        return debug << "success(" << outcome.result() << ")";
    }
    return debug << outcome.errorCode() << "(" << outcome.errorMessage() << ", "
                 << outcome.errorDetails() << ")";
}
