#pragma once

#include "channels_export.h"
#include "encodable_value.h"

// How a method call ended, as seen by the caller. MissingPlugin (nobody
// handles the channel) is kept apart from a handler's own errors so callers
// can fall back when a plug-in is absent; it still carries an error code and
// message so it can be reported like any error.
class CHANNELS_EXPORT MethodCallOutcome {
public:
    enum class Kind { Success, Error, NotImplemented, MissingPlugin };

    // A success with a null result, so the outcome can be default-constructed.
    MethodCallOutcome() = default;

    static MethodCallOutcome success(EncodableValue result = {});
    static MethodCallOutcome error(QString code, QString message = {}, EncodableValue details = {});
    static MethodCallOutcome notImplemented(QString message = {});
    static MethodCallOutcome missingPlugin(const QString& channel);

    static QString missingPluginCode() { return QStringLiteral("missing_plugin"); }
    static QString notImplementedCode() { return QStringLiteral("not_implemented"); }

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::Success; }

    // The handler's result on success; null otherwise.
    const EncodableValue& result() const { return result_; }
    // Set for every kind but Success.
    const QString& errorCode() const { return errorCode_; }
    const QString& errorMessage() const { return errorMessage_; }
    const EncodableValue& errorDetails() const { return errorDetails_; }

private:
    Kind kind_ = Kind::Success;
    EncodableValue result_;
    QString errorCode_;
    QString errorMessage_;
    EncodableValue errorDetails_;
};

CHANNELS_EXPORT QDebug operator<<(QDebug debug, const MethodCallOutcome& outcome);
