#pragma once

#include "channels_export.h"
#include "method_call.h"
#include "method_call_outcome.h"

#include <optional>

// Flutter's standard method codec on top of StandardMessageCodec:
//   call     = value(method name) value(arguments)
//   success  = 0x00 value(result)
//   error    = 0x01 value(code) value(message or null) value(details)
// An empty reply (not implemented, end of stream) is a channel convention and
// is handled by the channels, not here.
class CHANNELS_EXPORT StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall& call);
    // Nullopt when the name is not a string, a part is missing or bytes trail.
    static std::optional<MethodCall> decodeMethodCall(const QByteArray& message);

    static QByteArray encodeSuccessEnvelope(const EncodableValue& result = {});
    // An empty message goes out as null, as Flutter does.
    static QByteArray encodeErrorEnvelope(const QString& code, const QString& message = {},
                                          const EncodableValue& details = {});
    // Success or Error; nullopt for anything malformed, including an empty message.
    static std::optional<MethodCallOutcome> decodeEnvelope(const QByteArray& envelope);
};
