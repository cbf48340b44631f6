/*
 * Checks how method calls and reply envelopes are built from values of the message codec. A call
 * is a name followed by its arguments. An envelope starts with one byte, 0 for success and 1 for
 * error, followed by either one value or a code, message and details. Decoding must consume the
 * whole input and find strings where they are required, otherwise it returns an empty optional.
 */
#include "channel_test_support.h"

#include "framework/channels/standard_message_codec.h"
#include "framework/channels/standard_method_codec.h"

#include <gtest/gtest.h>

TEST(StandardMethodCodecTest, MethodCallRoundTripsAndMatchesTheWireFormat) {
    const MethodCall call{"getDevice", EncodableMap{{"refresh", true}, {2, EncodableList{}}}};
    const QByteArray encoded = StandardMethodCodec::encodeMethodCall(call);
    // There is no outer header or count. Encoding the two parts separately gives the same bytes
    // because neither holds a double, whose padding would depend on its offset.
    EXPECT_EQ(encoded, StandardMessageCodec::encode("getDevice") +
                           StandardMessageCodec::encode(call.arguments));
    const std::optional<MethodCall> decoded = StandardMethodCodec::decodeMethodCall(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->method, "getDevice");
    EXPECT_EQ(decoded->arguments, call.arguments);
    // Looks up a string key in a map that also has the integer key 2, so mixed key types must not
    // disturb the search.
    EXPECT_EQ(decoded->argument("refresh"), EncodableValue(true));
}

TEST(StandardMethodCodecTest, EnvelopesRoundTrip) {
    const EncodableValue result = EncodableMap{{"id", 5}};
    const QByteArray success = StandardMethodCodec::encodeSuccessEnvelope(result);
    EXPECT_EQ(success.at(0), 0);
    const std::optional<MethodCallOutcome> ok = StandardMethodCodec::decodeEnvelope(success);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isSuccess());
    EXPECT_EQ(ok->result(), result);

    const QByteArray failure =
        StandardMethodCodec::encodeErrorEnvelope("denied", "No access", EncodableList{1});
    EXPECT_EQ(failure, QByteArray(1, char(1)) + StandardMessageCodec::encode("denied") +
                           StandardMessageCodec::encode("No access") +
                           StandardMessageCodec::encode(EncodableList{1}));
    const std::optional<MethodCallOutcome> error = StandardMethodCodec::decodeEnvelope(failure);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), MethodCallOutcome::Kind::Error);
    EXPECT_EQ(error->errorCode(), "denied");
    EXPECT_EQ(error->errorMessage(), "No access");
    EXPECT_EQ(error->errorDetails(), EncodableList{1});
}

TEST(StandardMethodCodecTest, AnEmptyErrorMessageTravelsAsNull) {
    // Message and details are left out here, yet both are still written as null, so an error
    // envelope has three values after its first byte.
    const QByteArray failure = StandardMethodCodec::encodeErrorEnvelope("code");
    EXPECT_EQ(failure, QByteArray(1, char(1)) + StandardMessageCodec::encode("code") +
                           StandardMessageCodec::encode({}) + StandardMessageCodec::encode({}));
    // Qt treats null and empty QStrings as equal, so this does not tell which of the two comes
    // back.
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(failure)->errorMessage(), QString());
}

TEST(StandardMethodCodecTest, MalformedCallsAndEnvelopesAreRejected) {
    const QByteArray name = StandardMessageCodec::encode("m");
    const QByteArray null = StandardMessageCodec::encode({});
    // In the last entry a 7 announces a string but the input ends before its size.
    const QByteArray calls[] = {
        QByteArray(),
        name,                                   // no arguments
        StandardMessageCodec::encode(1) + null, // name not a string
        name + null + null,                     // trailing value
        name + QByteArray(1, char(7)),          // truncated arguments
    };
    for (const QByteArray& call : calls) {
        EXPECT_FALSE(StandardMethodCodec::decodeMethodCall(call).has_value())
            << call.toHex().toStdString();
    }

    // `name` serves as the error code below. Each entry breaks a single rule, so a failure points
    // at the check that is missing.
    const QByteArray one(1, char(1));
    const QByteArray envelopes[] = {
        QByteArray(),
        QByteArray(1, char(0)),                                 // success without a value
        QByteArray(1, char(2)) + null,                          // unknown envelope
        QByteArray(1, char(0)) + null + null,                   // trailing value
        one + StandardMessageCodec::encode(1) + null + null,    // code not a string
        one + name + StandardMessageCodec::encode(true) + null, // message not a string
        one + name + null,                                      // details missing
    };
    for (const QByteArray& envelope : envelopes) {
        EXPECT_FALSE(StandardMethodCodec::decodeEnvelope(envelope).has_value())
            << envelope.toHex().toStdString();
    }
}
