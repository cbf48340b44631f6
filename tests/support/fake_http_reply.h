#pragma once

#include "fake_http_request.h"

#include <chrono>

// A complete reply a route handler returns. Replies that must be written later or in
// pieces go through FakeHttpResponder instead.
struct FakeHttpReply {
    int status = 200;
    FakeHttpHeaders headers;
    QByteArray body;
    std::chrono::milliseconds delay{0}; // hold the reply back, e.g. to run into a time-out

    static FakeHttpReply json(int status, const QJsonValue& value);
    static FakeHttpReply bytes(int status, const QByteArray& body,
                               const QByteArray& contentType = "application/octet-stream");
    static FakeHttpReply text(int status, const QString& text);
    static FakeHttpReply empty(int status = 204);
    // The reply to a path no route matches: 404 {"message":"not found"}.
    static FakeHttpReply notFound();

    FakeHttpReply& withHeader(const QByteArray& name, const QByteArray& value);
    FakeHttpReply& after(std::chrono::milliseconds wait);
};
