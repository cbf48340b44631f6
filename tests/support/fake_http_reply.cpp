/*
 * Builds the canned replies that fake routes return. The JSON and text forms go through bytes(),
 * which sets the content type; withHeader() and after() then adjust a finished reply and can be
 * chained.
 */
#include "fake_http_reply.h"

#include "json_text.h"

FakeHttpReply FakeHttpReply::json(int status, const QJsonValue& value) {
    return bytes(status, toJsonText(value), "application/json");
}

FakeHttpReply FakeHttpReply::bytes(int status, const QByteArray& body,
                                   const QByteArray& contentType) {
    FakeHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append({"Content-Type", contentType});
    return reply;
}

FakeHttpReply FakeHttpReply::text(int status, const QString& text) {
    return bytes(status, text.toUtf8(), "text/plain; charset=utf-8");
}

// Sets no Content-Type, unlike the replies built by bytes().
FakeHttpReply FakeHttpReply::empty(int status) {
    FakeHttpReply reply;
    reply.status = status;
    return reply;
}

FakeHttpReply FakeHttpReply::notFound() {
    return json(404, QJsonObject{{"message", "not found"}});
}

// Appends without looking for the name, so adding Content-Type to a JSON reply leaves two such
// headers.
FakeHttpReply& FakeHttpReply::withHeader(const QByteArray& name, const QByteArray& value) {
    headers.append({name, value});
    return *this;
}

// Only stores the wait; a second call replaces the first.
FakeHttpReply& FakeHttpReply::after(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}
