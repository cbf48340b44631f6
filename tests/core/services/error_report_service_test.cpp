/*
 * Checks what ErrorReportService blanks out in a recorded HTTP call. Each body is wrapped in a
 * call that has only a request, passed through maskHttpCall and compared: as parsed JSON where
 * single fields should turn into stars, as raw bytes where the body should stay whole or be
 * emptied. The key rule is also tested by itself in a table.
 */
#include "core/services/error_report_service.h"

#include "http/http_call.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Fills only the request and leaves response unset, which the last check of the unreadable-body
// test relies on.
faultwick::HttpCall
callWithRequestBody(const QByteArray& bytes,
                    faultwick::HttpBodyEncoding encoding = faultwick::HttpBodyEncoding::Utf8) {
    faultwick::HttpCall call;
    faultwick::HttpPayload request;
    request.size = bytes.size();
    request.body = faultwick::HttpBody{QStringLiteral("application/json"), encoding, false, bytes};
    call.request = request;
    return call;
}

QJsonValue maskedRequest(const QByteArray& bytes) {
    const auto masked = ErrorReportService::maskHttpCall(callWithRequestBody(bytes));
    const QByteArray out = masked.request->body->bytes;
    // The brackets let any JSON value be parsed, as one element of an array. An emptied body would
    // give [], whose element 0 is undefined and fails the string comparisons.
    return QJsonDocument::fromJson("[" + out + "]").array().at(0);
}

} // namespace

TEST(ErrorReportServiceMasking, SecretFieldsBecomeStarsEverywhere) {
    const QJsonValue v =
        maskedRequest(R"({"email":"a@b.c","password":"pw","nested":{"x_api_key":"k","name":"n"}})");
    EXPECT_EQ(v["email"].toString(), "a@b.c");
    EXPECT_EQ(v["password"].toString(), "***");
    EXPECT_EQ(v["nested"]["x_api_key"].toString(), "***");
    EXPECT_EQ(v["nested"]["name"].toString(), "n");

    // A form field described by name and value.
    const QJsonValue fields =
        maskedRequest(R"([{"name":"otp","value":"123456"},{"name":"a","value":"b"}])");
    EXPECT_EQ(fields[0]["value"].toString(), "***");
    EXPECT_EQ(fields[1]["value"].toString(), "b");

    const QJsonValue caps =
        maskedRequest(R"({"ACCESS_TOKEN":"t","tokens":"kept","mytoken":"kept"})");
    EXPECT_EQ(caps["ACCESS_TOKEN"].toString(), "***");
    EXPECT_EQ(caps["tokens"].toString(), "kept");
    EXPECT_EQ(caps["mytoken"].toString(), "kept");
}

TEST(ErrorReportServiceMasking, BodiesThatCannotBeReadAreEmptiedOrKept) {
    // Mentions a secret key but is not JSON: recorded empty.
    auto masked = ErrorReportService::maskHttpCall(callWithRequestBody(R"({"password": oops)"));
    EXPECT_TRUE(masked.request->body->bytes.isEmpty());
    // The size still tells the 17 bytes of the original, although the body is now empty.
    EXPECT_EQ(masked.request->size, 17);

    // Binary and secret-free bodies stay byte for byte.
    const QByteArray binary("\x00\x01\"password\"", 12);
    masked = ErrorReportService::maskHttpCall(
        callWithRequestBody(binary, faultwick::HttpBodyEncoding::Binary));
    EXPECT_EQ(masked.request->body->bytes, binary);
    // Qt writes object keys sorted, so a parsed and rewritten body would start with a; equal bytes
    // mean it was passed through.
    const QByteArray plain(R"({"b":1, "a":2})");
    masked = ErrorReportService::maskHttpCall(callWithRequestBody(plain));
    EXPECT_EQ(masked.request->body->bytes, plain);

    // No response: nothing to mask, nothing invented.
    EXPECT_FALSE(masked.response.has_value());
}

TEST(ErrorReportServiceMasking, SensitiveKeyRule) {
    struct Case {
        const char* key;
        bool sensitive;
    };
    // A secret name counts as the whole key or after an underscore, whatever its letter case:
    // user_password matches, while mytoken has no underscore and password_hint ends in another
    // word.
    const Case cases[] = {{"token", true},
                          {"access_token", true},
                          {"user_password", true},
                          {"code_verifier", true},
                          {"Secret", true},
                          {"a1_b2_otp", true},
                          {"mytoken", false},
                          {"tokens", false},
                          {"password_hint", false},
                          {"_token", true},
                          {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportService::isSensitiveKey(QString::fromLatin1(c.key)), c.sensitive)
            << c.key;
    }
}
