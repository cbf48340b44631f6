#include "method_result.h"

#include "standard_method_codec.h"

void MethodResult::success(const EncodableValue& result) {
    reply_(StandardMethodCodec::encodeSuccessEnvelope(result));
}

void MethodResult::error(const QString& code, const QString& message,
                         const EncodableValue& details) {
    reply_(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() {
    // An empty reply is the channel convention for "not implemented".
    reply_(QByteArray());
}
