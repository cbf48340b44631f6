/*
 * Checks the static rules that turn request and response data into recorded calls. `toStartCall`
 * builds the call with its request side and masked URL, `requestPayload` and `responsePayload`
 * choose each body's bytes, type and encoding, and `redactCall` replaces header values afterwards.
 * The rules get all their input as arguments, including the current time, so the tests need
 * neither a network nor a clock. Bodies and sides are optionals, and much of the checking is about
 * keeping "nothing" apart from "empty".
 */
#include "http/http_capture_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSize>

#include <gtest/gtest.h>

#include <cmath>

namespace faultwick {
namespace {

// Has a millisecond part, so a start time rounded to whole seconds would be noticed.
const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 0, 0, 250), Qt::UTC);

// Leaves form data unset; the test that needs it assigns it afterwards. An omitted `data` is an
// invalid QVariant, which stands for a request without a body.
HttpRequestInfo request(const QString& method, const QString& url,
                        QList<std::pair<QString, QVariant>> headers = {}, QVariant data = {}) {
    return HttpRequestInfo{method, QUrl(url), std::move(headers), std::move(data), std::nullopt};
}

QString bodyText(const std::optional<HttpBody>& body) {
    return body ? QString::fromUtf8(body->bytes) : QStringLiteral("<none>");
}

// Covers what is known when a request leaves: an id, the upper-cased method, the URL and the
// request side, with the response side still unset.
TEST(HttpCaptureRules, StartCallIsInFlightWithItsRequestSide) {
    const HttpCall call = HttpCaptureRules::toStartCall(
        request(QStringLiteral("get"), QStringLiteral("https://api.example.com/v1/chats?page=2"),
                {{QStringLiteral("Accept"), QStringLiteral("application/json")}}),
        kNow);
    // The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    static const QRegularExpression kUuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(kUuid.match(call.callId).hasMatch()) << call.callId.toStdString();
    EXPECT_EQ(call.client, HttpCaptureRules::clientLabel());
    EXPECT_EQ(call.method, QStringLiteral("GET"));
    EXPECT_EQ(call.url, QUrl(QStringLiteral("https://api.example.com/v1/chats?page=2")));
    EXPECT_TRUE(call.secure);
    EXPECT_EQ(call.sentAt, kNow);
    EXPECT_TRUE(call.loading);
    // Each optional converts to bool inside the ||, so a single one that is set makes the check
    // fail.
    EXPECT_FALSE(call.receivedAt || call.duration || call.statusCode || call.response ||
                 call.error);
    ASSERT_TRUE(call.request);
    EXPECT_EQ(call.request->headers,
              (HttpHeaders{{QStringLiteral("Accept"), {QStringLiteral("application/json")}}}));
    // No data gives no body and a size of 0, but the request side itself exists and carries the
    // headers.
    EXPECT_FALSE(call.request->body);
    EXPECT_EQ(call.request->size, 0);
    EXPECT_FALSE(call.request->contentType);

    const HttpCall plain = HttpCaptureRules::toStartCall(
        request(QStringLiteral("POST"), QStringLiteral("http://10.0.0.2:8000/ping")), kNow);
    // secure follows the scheme, here http.
    EXPECT_FALSE(plain.secure);
    // Two calls must not share an id, since it is what tells them apart.
    EXPECT_NE(plain.callId, call.callId);
}

// Header values arrive as variants of several types and leave as lists of strings.
TEST(HttpCaptureRules, HeadersKeepTheirSpellingOrderAndEveryValue) {
    // A list keeps each of its values, a single value becomes a list of one, numbers and booleans
    // become text (7 gives "7"), and a header with a null value disappears.
    const HttpHeaders headers = HttpCaptureRules::normaliseHeaders({
        {QStringLiteral("X-Trace"), QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("X-Dropped"), QVariant()},
        {QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=utf-8")},
        {QStringLiteral("X-Version"), 7},
        {QStringLiteral("X-Flag"), true},
        {QStringLiteral("X-Names"), QStringList{QStringLiteral("one")}},
    });
    EXPECT_EQ(headers,
              (HttpHeaders{
                  {QStringLiteral("X-Trace"), {QStringLiteral("a"), QStringLiteral("b")}},
                  {QStringLiteral("Content-Type"), {QStringLiteral("text/plain; charset=utf-8")}},
                  {QStringLiteral("X-Version"), {QStringLiteral("7")}},
                  {QStringLiteral("X-Flag"), {QStringLiteral("true")}},
                  {QStringLiteral("X-Names"), {QStringLiteral("one")}},
              }));
    // The value comes back whole, with its charset parameter.
    EXPECT_EQ(HttpCaptureRules::contentTypeOf(headers),
              std::optional<QString>(QStringLiteral("text/plain; charset=utf-8")));
}

// The type and encoding of a recorded body depend on what kind of data was passed, not only on the
// declared header.
TEST(HttpCaptureRules, RequestBodiesByKindOfData) {
    struct Case {
        const char* label;
        // Sent as the request's content-type header, whether or not it fits the data.
        QString headerType;
        QVariant data;
        // Expected body text, or nullopt where the text is not compared.
        std::optional<QString> text;
        HttpBodyEncoding encoding;
        // Expected type of the recorded body, which may differ from `headerType`.
        std::optional<QString> bodyType;
    };
    const QString form = QStringLiteral("application/x-www-form-urlencoded");
    // QVariantMap sorts its keys, so the JSON lists ids, reply_to_id, slug although slug is
    // inserted first. The nullptr variant has to come out as JSON null.
    QVariantMap map{{QStringLiteral("slug"), QStringLiteral("c-1")},
                    {QStringLiteral("ids"), QVariantList{1, 2}},
                    {QStringLiteral("reply_to_id"), QVariant::fromValue(nullptr)}};
    // Maps, lists and numbers are recorded as JSON, while text and bytes keep the declared type.
    // Data without a JSON form falls back to text/plain: a QSize is recorded by its type name, and
    // NaN has no JSON number. The PNG bytes need an explicit length of 6, because the literal
    // contains a zero byte.
    const Case cases[] = {
        // JSON of a map ignores the request's declared type.
        {"map", form, map, QStringLiteral(R"({"ids":[1,2],"reply_to_id":null,"slug":"c-1"})"),
         HttpBodyEncoding::Utf8, QStringLiteral("application/json")},
        {"json object", form, QJsonObject{{"a", 1}}, QStringLiteral(R"({"a":1})"),
         HttpBodyEncoding::Utf8, QStringLiteral("application/json")},
        {"list", form, QVariantList{QStringLiteral("x"), 3.5}, QStringLiteral(R"(["x",3.5])"),
         HttpBodyEncoding::Utf8, QStringLiteral("application/json")},
        {"number", form, 42, QStringLiteral("42"), HttpBodyEncoding::Utf8,
         QStringLiteral("application/json")},
        {"text", form, QStringLiteral("a=1&b=2"), QStringLiteral("a=1&b=2"), HttpBodyEncoding::Utf8,
         form},
        {"bytes", QStringLiteral("image/png"), QByteArray("\x89PNG\0\x01", 6),
         QString::fromLatin1(QByteArray("\x89PNG\0\x01", 6)), HttpBodyEncoding::Binary,
         QStringLiteral("image/png")},
        {"not JSON", form, QSize(3, 4), QStringLiteral("Instance of 'QSize'"),
         HttpBodyEncoding::Utf8, QStringLiteral("text/plain")},
        {"NaN", form, QVariantList{std::nan("")}, std::nullopt, HttpBodyEncoding::Utf8,
         QStringLiteral("text/plain")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const HttpPayload payload = HttpCaptureRules::requestPayload(
            request(QStringLiteral("POST"), QStringLiteral("https://api.example.com/x"),
                    {{QStringLiteral("content-type"), c.headerType}}, c.data));
        // Stops this test before the dereferences below if there is no body.
        ASSERT_TRUE(payload.body);
        // The payload keeps the type the request declared, even when its body is recorded as
        // something else. The lower-case header name is found too.
        EXPECT_EQ(payload.contentType, std::optional<QString>(c.headerType));
        EXPECT_EQ(payload.body->contentType, c.bodyType);
        EXPECT_EQ(payload.body->encoding, c.encoding);
        EXPECT_FALSE(payload.body->truncated);
        // Holds because nothing was cut here; for a cut body the size is larger than the stored
        // bytes.
        EXPECT_EQ(payload.size, payload.body->bytes.size());
        if (c.text && c.encoding == HttpBodyEncoding::Utf8) {
            EXPECT_EQ(bodyText(payload.body), *c.text);
        } else if (c.text) {
            // Compared as raw bytes, since decoding 0x89 as UTF-8 would replace it and hide
            // differences.
            EXPECT_EQ(payload.body->bytes, c.data.toByteArray());
        }
    }
}

// With form data present, the body becomes a JSON description of the form.
TEST(HttpCaptureRules, FormDataRecordsNamesAndSizesButNoFileContents) {
    HttpRequestInfo upload =
        request(QStringLiteral("POST"), QStringLiteral("https://upload.example.com/api/uploads"));
    upload.formData = HttpFormData{
        {{QStringLiteral("session"), QStringLiteral("s-9")},
         {QStringLiteral("note"), QStringLiteral("line \"one\"")}},
        {HttpFormFile{QStringLiteral("file"), QStringLiteral("minutes.pdf"),
                      QStringLiteral("application/pdf; name=minutes.pdf"), 48213}},
    };
    // Set on purpose next to the form data, to show that the description wins and these bytes are
    // not recorded.
    upload.data = QByteArray("%PDF-1.7 secret file contents");
    const HttpPayload payload = HttpCaptureRules::requestPayload(upload);
    ASSERT_TRUE(payload.body);
    EXPECT_EQ(payload.body->contentType,
              std::optional<QString>(QStringLiteral("application/x-form-data+meta")));
    // The quotes in the note are escaped and the file's type loses its "; name=" parameter. The
    // keys run name, filename, content_type, size; a QJsonObject would sort them, so the order is
    // part of what is checked.
    EXPECT_EQ(bodyText(payload.body),
              QStringLiteral(R"({"fields":[{"name":"session","value":"s-9"},)"
                             R"({"name":"note","value":"line \"one\""}],)"
                             R"("files":[{"name":"file","filename":"minutes.pdf",)"
                             R"("content_type":"application/pdf","size":48213}]})"));
    EXPECT_FALSE(payload.body->bytes.contains("PDF-1.7"));
}

// Unlike a request, a response with decoded JSON keeps the type from its own header, charset
// included.
TEST(HttpCaptureRules, ResponseBodiesKeepTheResponsesContentType) {
    const QString jsonType = QStringLiteral("application/json; charset=utf-8");
    HttpResponseInfo decoded{{{QStringLiteral("Content-Type"), {jsonType}}},
                             QVariantMap{{QStringLiteral("data"), QVariantList{1}}},
                             200};
    const HttpPayload json = HttpCaptureRules::responsePayload(decoded);
    EXPECT_EQ(bodyText(json.body), QStringLiteral(R"({"data":[1]})"));
    EXPECT_EQ(json.body->contentType, std::optional<QString>(jsonType));
    EXPECT_EQ(json.contentType, std::optional<QString>(jsonType));
    // The length of {"data":[1]} in bytes.
    EXPECT_EQ(json.size, 12);

    // An empty but non-null string: the response had a body of zero bytes. The default-constructed
    // variant further down means that it had none, so only the size is the same.
    HttpResponseInfo emptyText{{}, QString(QLatin1String("")), 204};
    const HttpPayload empty = HttpCaptureRules::responsePayload(emptyText);
    ASSERT_TRUE(empty.body);
    EXPECT_TRUE(empty.body->bytes.isEmpty());
    EXPECT_EQ(empty.size, 0);
    EXPECT_FALSE(empty.contentType);

    const HttpPayload none = HttpCaptureRules::responsePayload(HttpResponseInfo{{}, {}, 204});
    EXPECT_FALSE(none.body);
    EXPECT_EQ(none.size, 0);

    HttpResponseInfo image{{{QStringLiteral("content-type"), {QStringLiteral("image/webp")}}},
                           QByteArray("RIFF\0\0WEBP", 10),
                           200};
    const HttpPayload binary = HttpCaptureRules::responsePayload(image);
    // A byte array is recorded as binary, and its zero bytes must survive.
    EXPECT_EQ(binary.body->encoding, HttpBodyEncoding::Binary);
    EXPECT_EQ(binary.body->bytes, QByteArray("RIFF\0\0WEBP", 10));
    EXPECT_EQ(binary.body->contentType, std::optional<QString>(QStringLiteral("image/webp")));
}

// The last argument limits the stored bytes; size still reports the length before the cut.
TEST(HttpCaptureRules, LongBodiesAreCutButReportTheirWholeSize) {
    // "ä" is two bytes: a cut at byte 5 falls inside the third one and moves back before it.
    const QString text = QStringLiteral("ääää");
    const HttpPayload cut = HttpCaptureRules::requestPayload(
        request(QStringLiteral("POST"), QStringLiteral("https://a.example/x"),
                {{QStringLiteral("Content-Type"), QStringLiteral("text/plain")}}, text),
        5);
    EXPECT_TRUE(cut.body->truncated);
    EXPECT_EQ(cut.body->bytes, QStringLiteral("ää").toUtf8());
    // Four characters of two bytes each, of which only four bytes were stored.
    EXPECT_EQ(cut.size, 8);

    // 0xC3 would start a two-byte character in UTF-8, but this is binary data, so the cut stays at
    // exactly 5 bytes and does not move back.
    const HttpPayload bytes =
        HttpCaptureRules::responsePayload(HttpResponseInfo{{}, QByteArray(10, '\xC3'), 200}, 5);
    EXPECT_TRUE(bytes.body->truncated);
    EXPECT_EQ(bytes.body->bytes.size(), 5);
    EXPECT_EQ(bytes.size, 10);

    // A limit of 0 means no limit, not an empty body.
    const HttpPayload unlimited =
        HttpCaptureRules::responsePayload(HttpResponseInfo{{}, QByteArray(10, 'x'), 200}, 0);
    EXPECT_FALSE(unlimited.body->truncated);
    EXPECT_EQ(unlimited.body->bytes.size(), 10);
}

// Masking happens in `toStartCall`, so the recorded call never holds the original values.
TEST(HttpCaptureRules, SensitiveQueryValuesAreMasked) {
    struct Case {
        const char* url;
        const char* recorded;
    };
    // Names are matched as a whole: "tokenizer" and "mytoken" contain a listed name but keep their
    // values. A bare "token" has no value to mask and gets none. Other parameters, such as
    // X-Amz-Expires, stay as they are, and so does the order.
    const Case cases[] = {
        {"https://api.example.com/v1/chats?page=2&q=hello",
         "https://api.example.com/v1/chats?page=2&q=hello"},
        {"https://api.example.com/auth?access_token=abc123&page=1",
         "https://api.example.com/auth?access_token=***REDACTED***&page=1"},
        {"https://files.example.com/o/"
         "a.pdf?X-Amz-Credential=AKIA%2F1&X-Amz-Signature=9f8e&X-Amz-Expires=300",
         "https://files.example.com/o/"
         "a.pdf?X-Amz-Credential=***REDACTED***&X-Amz-Signature=***REDACTED***&X-Amz-Expires=300"},
        {"https://maps.example.com/tile?key=AIzaSy&sig=Zz",
         "https://maps.example.com/tile?key=***REDACTED***&sig=***REDACTED***"},
        {"https://id.example.com/token?code_verifier=v1&otp=123456&api_key=k",
         "https://id.example.com/"
         "token?code_verifier=***REDACTED***&otp=***REDACTED***&api_key=***REDACTED***"},
        {"https://api.example.com/x?tokenizer=icu&mytoken=1&token",
         "https://api.example.com/x?tokenizer=icu&mytoken=1&token"},
        {"https://api.example.com/x", "https://api.example.com/x"},
    };
    for (const Case& c : cases) {
        const HttpCall call = HttpCaptureRules::toStartCall(
            request(QStringLiteral("GET"), QString::fromLatin1(c.url)), kNow);
        // The fully encoded form is compared, so a change in percent-encoding would show up as
        // well.
        EXPECT_EQ(call.url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.recorded)) << c.url;
    }
}

// The listed names differ in case from the headers in both directions: lower case against
// "X-API-KEY" and upper case against "Set-Cookie".
TEST(HttpCaptureRules, RedactionReplacesEveryValueOfDeniedHeadersInAnyCase) {
    HttpPayload requestSide;
    requestSide.headers = {{QStringLiteral("Authorization"), {QStringLiteral("Bearer t0k3n")}},
                           {QStringLiteral("X-API-KEY"), {QStringLiteral("k")}},
                           {QStringLiteral("Accept"), {QStringLiteral("*/*")}}};
    // Holds a password to show that redaction covers headers only; the body must come back
    // unchanged.
    requestSide.body = HttpBody{QStringLiteral("application/json"), HttpBodyEncoding::Utf8, false,
                                QByteArray(R"({"password":"x"})")};
    requestSide.size = 16;
    HttpPayload responseSide;
    responseSide.headers = {
        {QStringLiteral("Set-Cookie"), {QStringLiteral("a=1"), QStringLiteral("b=2")}},
        {QStringLiteral("Content-Type"), {QStringLiteral("application/json")}}};
    HttpCall call;
    call.request = requestSide;
    call.response = responseSide;

    // The first list applies to the request's headers, the second to the response's.
    const HttpCall redacted = HttpCaptureRules::redactCall(
        call, {QStringLiteral("authorization"), QStringLiteral("x-api-key")},
        {QStringLiteral("SET-COOKIE")});
    const QString r = HttpCaptureRules::redactedValue();
    // Names keep their spelling and headers outside the list keep their values.
    EXPECT_EQ(redacted.request->headers,
              (HttpHeaders{{QStringLiteral("Authorization"), {r}},
                           {QStringLiteral("X-API-KEY"), {r}},
                           {QStringLiteral("Accept"), {QStringLiteral("*/*")}}}));
    EXPECT_EQ(redacted.request->body, requestSide.body);
    EXPECT_EQ(redacted.request->size, 16);
    // Two cookies give two placeholders, so the number of values stays visible.
    EXPECT_EQ(redacted.response->headers, (HttpHeaders{{QStringLiteral("Set-Cookie"), {r, r}},
                                                       {QStringLiteral("Content-Type"),
                                                        {QStringLiteral("application/json")}}}));

    // An empty list changes nothing.
    EXPECT_EQ(HttpCaptureRules::redactHeaders(requestSide, {}), requestSide);
    // A call without sides must not gain empty ones through redaction.
    HttpCall noSides;
    const HttpCall stillNone = HttpCaptureRules::redactCall(noSides, {QStringLiteral("cookie")},
                                                            {QStringLiteral("cookie")});
    EXPECT_FALSE(stillNone.request || stillNone.response);
}

} // namespace
} // namespace faultwick
