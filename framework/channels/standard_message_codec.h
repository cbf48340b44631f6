#pragma once

#include "channels_export.h"
#include "encodable_value.h"

#include <optional>

// Flutter's standard message codec: one type byte per value, little-endian
// numbers, sizes as one byte below 254, else 254 + uint16 or 255 + uint32.
// Integers that fit in 32 bits go out as int32 and come back as int64;
// doubles are padded to an 8-byte boundary of the whole message.
//
// Decoding never trusts the input: a truncated or malformed message, an
// unknown type byte (including the typed-array types this side never writes),
// trailing bytes or nesting deeper than maxDepth() give nullopt. Invalid UTF-8
// in a string decodes with replacement characters. A map with a repeated key
// keeps the last entry.
class CHANNELS_EXPORT StandardMessageCodec {
public:
    static QByteArray encode(const EncodableValue& value);
    static std::optional<EncodableValue> decode(const QByteArray& message);

    // Building blocks for codecs that frame several values in one message
    // (StandardMethodCodec). readValue() advances `position` only on success.
    static void writeValue(QByteArray& out, const EncodableValue& value);
    static std::optional<EncodableValue> readValue(const QByteArray& in, qsizetype& position);

    static constexpr int maxDepth() { return 256; }
};
