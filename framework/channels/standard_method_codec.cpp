#include "standard_method_codec.h"

#include "standard_message_codec.h"

namespace {

constexpr char kSuccessEnvelope = 0;
constexpr char kErrorEnvelope = 1;

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call) {
    QByteArray out;
    StandardMessageCodec::writeValue(out, call.method);
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> StandardMethodCodec::decodeMethodCall(const QByteArray& message) {
    qsizetype position = 0;
    std::optional<EncodableValue> method = StandardMessageCodec::readValue(message, position);
    if (!method || !method->getIf<QString>()) {
        return std::nullopt;
    }
    std::optional<EncodableValue> arguments = StandardMessageCodec::readValue(message, position);
    if (!arguments || position != message.size()) {
        return std::nullopt;
    }
    return MethodCall{*method->getIf<QString>(), std::move(*arguments)};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue& result) {
    QByteArray out(1, kSuccessEnvelope);
    StandardMessageCodec::writeValue(out, result);
    return out;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString& code, const QString& message,
                                                    const EncodableValue& details) {
    QByteArray out(1, kErrorEnvelope);
    StandardMessageCodec::writeValue(out, code);
    StandardMessageCodec::writeValue(out, message.isEmpty() ? EncodableValue()
                                                            : EncodableValue(message));
    StandardMessageCodec::writeValue(out, details);
    return out;
}

std::optional<MethodCallOutcome> StandardMethodCodec::decodeEnvelope(const QByteArray& envelope) {
    if (envelope.isEmpty()) {
        return std::nullopt;
    }
    qsizetype position = 1;
    if (envelope.front() == kSuccessEnvelope) {
        std::optional<EncodableValue> result = StandardMessageCodec::readValue(envelope, position);
        if (!result || position != envelope.size()) {
            return std::nullopt;
        }
        return MethodCallOutcome::success(std::move(*result));
    }
    if (envelope.front() != kErrorEnvelope) {
        return std::nullopt;
    }
    std::optional<EncodableValue> code = StandardMessageCodec::readValue(envelope, position);
    if (!code || !code->getIf<QString>()) {
        return std::nullopt;
    }
    std::optional<EncodableValue> message = StandardMessageCodec::readValue(envelope, position);
    if (!message || !(message->isNull() || message->getIf<QString>())) {
        return std::nullopt;
    }
    std::optional<EncodableValue> details = StandardMessageCodec::readValue(envelope, position);
    if (!details || position != envelope.size()) {
        return std::nullopt;
    }
    return MethodCallOutcome::error(*code->getIf<QString>(), message->toString(),
                                    std::move(*details));
}
