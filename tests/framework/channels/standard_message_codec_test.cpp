/*
 * Pins down the binary message format by encoding values, comparing the bytes and decoding them
 * again. Parameterized cases check that values survive a round trip, while fixed byte tables check
 * type bytes, little-endian numbers, padding and size headers. The remaining tests feed broken,
 * truncated and random input to decode, which has to return an empty optional or a value that can
 * be encoded again. The last test uses writeValue and readValue directly, where several values
 * share one buffer and a position moves through it.
 */
#include "channel_test_support.h"

#include "framework/channels/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Takes ints so that tables can hold values such as 0xfe, which would be a narrowing error in a
// braced list of signed chars.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) {
        out.append(static_cast<char>(value));
    }
    return out;
}

// Myanmar letters take three bytes each in UTF-8, so the encoded size differs from the QString
// length. A size header that counted characters would fail here.
QString myanmar() {
    return QString::fromUtf8("မြန်မာစာ ကို ချစ်ပါတယ်။ ၁၂၃");
}

// Something of every kind, nested, with keys that are not strings.
EncodableValue richValue() {
    // Lists, maps, bytes, doubles and null all appear as keys as well as values, so the reader has
    // to accept any kind in key position. Truncation and corruption tests reuse this value because
    // it reaches many decoding branches.
    return EncodableMap{
        {"name", myanmar()},
        {1, EncodableList{true, false, EncodableValue(), 2.5, -7}},
        {true, EncodableMap{{EncodableList{1, 2}, "list key"}, {-0.0, "negative zero"}}},
        {EncodableList{"a", EncodableMap{{false, 1}}}, QByteArray("\0\1\0\xff", 4)},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<double>::infinity()},
        {EncodableValue(), EncodableList{}},
        {QByteArray("k", 1), EncodableMap{}},
    };
}

} // namespace

struct RoundTripCase {
    // Becomes the suffix of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    EncodableValue value;
};

class CodecRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CodecRoundTripTest, DecodesToTheSameValue) {
    const EncodableValue& value = GetParam().value;
    const std::optional<EncodableValue> decoded =
        StandardMessageCodec::decode(StandardMessageCodec::encode(value));
    ASSERT_TRUE(decoded.has_value());
    // The nan case needs EncodableValue to treat NaN as equal to itself, which plain double
    // comparison does not.
    EXPECT_EQ(*decoded, value);
    // Also inside a list, where a double lands at a different alignment.
    const EncodableValue wrapped = EncodableList{"x", value, 1.0};
    // For a double, the list header and "x" fill offsets 0 to 4 and the type byte sits at 5, so
    // two padding bytes lead to offset 8. At top level the type byte is at 0 and seven are needed.
    EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(wrapped)), wrapped);
}

// The integer cases sit on both sides of the int32 range, where the encoding changes from four to
// eight bytes. The repeated Myanmar text is far beyond 65535 bytes, so it needs the 32-bit size
// header.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CodecRoundTripTest,
    ::testing::Values(RoundTripCase{"null", EncodableValue()}, RoundTripCase{"true", true},
                      RoundTripCase{"false", false}, RoundTripCase{"zero", 0},
                      RoundTripCase{"int32Max", std::numeric_limits<std::int32_t>::max()},
                      RoundTripCase{"int32Min", std::numeric_limits<std::int32_t>::min()},
                      RoundTripCase{"int32MaxPlusOne",
                                    std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1},
                      RoundTripCase{"int32MinMinusOne",
                                    std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1},
                      RoundTripCase{"int64Max", std::numeric_limits<std::int64_t>::max()},
                      RoundTripCase{"int64Min", std::numeric_limits<std::int64_t>::min()},
                      RoundTripCase{"double", 3.141592653589793},
                      RoundTripCase{"negativeZero", -0.0},
                      RoundTripCase{"infinity", std::numeric_limits<double>::infinity()},
                      RoundTripCase{"negativeInfinity", -std::numeric_limits<double>::infinity()},
                      RoundTripCase{"nan", std::numeric_limits<double>::quiet_NaN()},
                      RoundTripCase{"denormal", std::numeric_limits<double>::denorm_min()},
                      RoundTripCase{"emptyString", QString()}, RoundTripCase{"myanmar", myanmar()},
                      RoundTripCase{"largeMyanmar", myanmar().repeated(5000)},
                      RoundTripCase{"emoji", QString::fromUtf8("👩‍👩‍👧 ok")},
                      RoundTripCase{"emptyBytes", QByteArray()},
                      RoundTripCase{"bytesWithZeros", QByteArray("\0\0a\0\xff\0", 6)},
                      RoundTripCase{"emptyList", EncodableList{}},
                      RoundTripCase{"emptyMap", EncodableMap{}},
                      RoundTripCase{"rich", richValue()}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(StandardMessageCodecTest, WritesFlutterWireFormat) {
    struct Case {
        const char* name;
        EncodableValue value;
        QByteArray expected;
    };
    // Numbers are little-endian: -2 is 0xfffffffe and becomes fe ff ff ff. In doubleInList the
    // list type, count and double type take offsets 0 to 2, so five zero bytes follow before the
    // data at 8. The map holds one entry: key 1 as an int32 (3, 1, 0, 0, 0), then false as 2.
    const Case cases[] = {
        {"null", EncodableValue(), bytes({0})},
        {"true", true, bytes({1})},
        {"false", false, bytes({2})},
        {"int32", -2, bytes({3, 0xfe, 0xff, 0xff, 0xff})},
        {"int64", std::int64_t{1} << 32, bytes({4, 0, 0, 0, 0, 1, 0, 0, 0})},
        // 1.0 = 0x3ff0000000000000, data aligned to offset 8.
        {"double", 1.0, bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        {"doubleInList", EncodableList{1.0},
         bytes({12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        {"string", "é", bytes({7, 2, 0xc3, 0xa9})},
        {"bytes", QByteArray("\0\1", 2), bytes({8, 2, 0, 1})},
        {"list", EncodableList{true, EncodableValue()}, bytes({12, 2, 1, 0})},
        {"map", EncodableMap{{1, false}}, bytes({13, 1, 3, 1, 0, 0, 0, 2})},
    };
    for (const Case& c : cases) {
        // Compared as hex text so that a failure prints readable bytes.
        EXPECT_EQ(StandardMessageCodec::encode(c.value).toHex(' '), c.expected.toHex(' '))
            << c.name;
    }
}

TEST(StandardMessageCodecTest, IntegersComeBackAsInt64WhateverTheirWidth) {
    // 5 travels in four bytes and 2^40 in eight, yet both must decode to the same alternative, so
    // a reader of integers needs to look for one type only.
    for (const EncodableValue& value : {EncodableValue(5), EncodableValue(std::int64_t{1} << 40)}) {
        const std::optional<EncodableValue> decoded =
            StandardMessageCodec::decode(StandardMessageCodec::encode(value));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(*decoded));
    }
}

TEST(StandardMessageCodecTest, NanAndNegativeZeroKeepTheirBits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const EncodableValue value = EncodableList{nan, -0.0};
    const std::optional<EncodableValue> decoded =
        StandardMessageCodec::decode(StandardMessageCodec::encode(value));
    ASSERT_TRUE(decoded);
    const EncodableList& list = decoded->toList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(std::isnan(*list[0].getIf<double>()));
    // The sign bit is checked directly because -0.0 == 0.0 holds for doubles, so comparing them
    // would miss a lost sign.
    EXPECT_TRUE(std::signbit(*list[1].getIf<double>()));
}

// Sizes switch from one byte to 254 + uint16 to 255 + uint32; check the
// header at each boundary for strings, bytes and lists.
TEST(StandardMessageCodecTest, SizeHeadersAtTheBoundaries) {
    struct Case {
        int size;
        QByteArray header;
    };
    // 253 is the largest size that fits in one byte, since 254 and 255 are markers. 254 therefore
    // becomes the marker 254 followed by 254, 0.
    const Case cases[] = {
        {253, bytes({253})},
        {254, bytes({254, 254, 0})},
        {65535, bytes({254, 0xff, 0xff})},
        {65536, bytes({255, 0, 0, 1, 0})},
    };
    for (const Case& c : cases) {
        const QByteArray raw(c.size, 'x');
        const EncodableValue values[] = {
            QString::fromLatin1(raw),
            raw,
            EncodableList(static_cast<std::size_t>(c.size), EncodableValue()),
        };
        for (const EncodableValue& value : values) {
            const QByteArray encoded = StandardMessageCodec::encode(value);
            EXPECT_EQ(encoded.mid(1, c.header.size()).toHex(' '), c.header.toHex(' '))
                << c.size << " kind " << value.index();
            // The body is c.size bytes for all three kinds: 'x' is one byte in UTF-8 and a null
            // list item is one type byte. For 254 the total is 1 + 3 + 254 = 258.
            EXPECT_EQ(encoded.size(), 1 + c.header.size() + c.size);
            EXPECT_EQ(StandardMessageCodec::decode(encoded), value) << c.size;
        }
    }
}

TEST(StandardMessageCodecTest, MalformedInputIsRejected) {
    struct Case {
        const char* name;
        QByteArray input;
    };
    // Each pair 12, 1 opens a list with one item, and the final 0 is the innermost null. The
    // message is complete, so only a limit on nesting can reject it; unbounded recursion could
    // exhaust the stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i) {
        deep.append(bytes({12, 1}));
    }
    deep.append(char(0));
    // The huge cases claim up to 4294967295 bytes or items with almost nothing behind them, so a
    // claimed size must be checked against the input before it is trusted for allocation. In
    // trailingBytes the first 0 is a full null value, and the leftover byte alone makes the
    // message invalid.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"unknownType", bytes({99})},
        {"largeIntType", bytes({5, 1, '1'})},
        {"typedArray", bytes({9, 0})},
        {"truncatedInt32", bytes({3, 1, 2})},
        {"truncatedInt64", bytes({4, 1, 2, 3, 4, 5, 6, 7})},
        {"truncatedPadding", bytes({6, 0, 0})},
        {"truncatedDouble", bytes({6, 0, 0, 0, 0, 0, 0, 0, 1, 2})},
        {"truncatedSize16", bytes({7, 254, 1})},
        {"truncatedSize32", bytes({7, 255, 1, 0, 0})},
        {"stringPastEnd", bytes({7, 5, 'a', 'b'})},
        {"hugeString", bytes({7, 255, 0xff, 0xff, 0xff, 0xff, 'a'})},
        {"hugeList", bytes({12, 255, 0xff, 0xff, 0xff, 0xff, 0})},
        {"hugeMap", bytes({13, 255, 0xff, 0xff, 0xff, 0x7f, 0, 0})},
        {"listMissingItem", bytes({12, 2, 0})},
        {"mapMissingValue", bytes({13, 1, 0})},
        {"trailingBytes", bytes({0, 0})},
        {"tooDeep", deep},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(StandardMessageCodec::decode(c.input).has_value()) << c.name;
    }
}

TEST(StandardMessageCodecTest, EveryTruncationOfAValidMessageIsRejected) {
    const QByteArray encoded = StandardMessageCodec::encode(richValue());
    // Stops one short of the full length, which is the valid message. Any shorter prefix leaves
    // the outer map without something its count promised.
    for (qsizetype length = 0; length < encoded.size(); ++length) {
        EXPECT_FALSE(StandardMessageCodec::decode(encoded.left(length)).has_value()) << length;
    }
}

// Random damage must never crash or read out of bounds; whatever still
// decodes is a well-formed value that survives another round trip.
TEST(StandardMessageCodecTest, SurvivesRandomAndCorruptedInput) {
    // The fixed seed makes std::mt19937 give the same sequence in each run, so a failing input can
    // be reproduced.
    std::mt19937 random(20240611);
    const QByteArray valid = StandardMessageCodec::encode(richValue());
    auto check = [](const QByteArray& input) {
        // Fed from a buffer of exactly this size so any overread leaves the allocation.
        const QByteArray exact(input.constData(), input.size());
        // Rejection is an acceptable result and ends the check. For accepted input the values are
        // compared, not the bytes.
        if (std::optional<EncodableValue> value = StandardMessageCodec::decode(exact)) {
            EXPECT_EQ(StandardMessageCodec::decode(StandardMessageCodec::encode(*value)), value);
        }
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray mutated = valid;
        // One to four writes; they can hit the same place twice or store the byte already there.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            mutated[static_cast<qsizetype>(random() % mutated.size())] =
                static_cast<char>(random() % 256);
        }
        check(mutated);

        // Length 0 to 63, so empty input occurs too. The buffer starts uninitialized and is filled
        // completely before use.
        QByteArray noise(static_cast<qsizetype>(random() % 64), Qt::Uninitialized);
        for (char& byte : noise) {
            byte = static_cast<char>(random() % 16); // mostly valid type bytes
        }
        check(noise);
    }
}

TEST(StandardMessageCodecTest, ReadValueFramesConsecutiveValues) {
    // The leading byte stands for data a caller has already written. It shifts the first value to
    // offset 1, so writer and reader must agree on where a double's padding is counted from.
    QByteArray message(1, char(0x42));
    StandardMessageCodec::writeValue(message, 1.5);
    StandardMessageCodec::writeValue(message, "next");
    qsizetype position = 1;
    EXPECT_EQ(StandardMessageCodec::readValue(message, position), EncodableValue(1.5));
    EXPECT_EQ(StandardMessageCodec::readValue(message, position), EncodableValue("next"));
    EXPECT_EQ(position, message.size());
    // At the end of the buffer there is no value left, so the read must fail instead of returning
    // null as a value.
    EXPECT_FALSE(StandardMessageCodec::readValue(message, position).has_value());
    EXPECT_EQ(position, message.size()) << "a failed read leaves the position alone";
}
