#include "core/device/method_channel_quib_udid.h"

#include "shared/app_messenger.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_channel.h"

#include <QCoroTask>

QuibUdidError::QuibUdidError(QString code, const QString& message)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
      code_(std::move(code)) {
}

MethodChannelQuibUdid::MethodChannelQuibUdid(BinaryMessenger* messenger)
    : messenger_(messenger), useAppMessenger_(messenger == nullptr) {
}

QCoro::Task<std::optional<QString>> MethodChannelQuibUdid::getConsistentUdid() {
    BinaryMessenger* messenger = useAppMessenger_ ? appMessenger() : messenger_.data();
    const MethodChannel channel(messenger, QStringLiteral("quib_udid"));
    QCoro::Task<MethodCallOutcome> call = channel.invoke(QStringLiteral("getConsistentUDID"));
    const MethodCallOutcome outcome = co_await call;
    if (!outcome.isSuccess()) {
        throw QuibUdidError(outcome.errorCode(), outcome.errorMessage());
    }
    if (outcome.result().isNull()) {
        co_return std::nullopt;
    }
    if (const QString* text = outcome.result().getIf<QString>()) {
        co_return *text;
    }
    throw QuibUdidError(QStringLiteral("bad_reply"), QStringLiteral("reply is not a string"));
}
