#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One header line. Names are stored in their long canonical form ("Via", not "v");
// a list header (Via, Route, Record-Route, Contact) holds one entry per value.
struct SipHeader {
    QByteArray name;
    QByteArray value;
};

struct SipParseResult;
SipParseResult parseSipMessage(const QByteArray& data);

// A SIP request or response as carried in one WebSocket frame.
class SipMessage {
public:
    static SipMessage request(const QByteArray& method, const QByteArray& requestUri);
    static SipMessage response(int statusCode, const QByteArray& reasonPhrase);

    bool isRequest() const { return statusCode_ == 0; }
    bool isResponse() const { return statusCode_ != 0; }
    const QByteArray& method() const { return method_; }
    const QByteArray& requestUri() const { return requestUri_; }
    int statusCode() const { return statusCode_; }
    const QByteArray& reasonPhrase() const { return reasonPhrase_; }

    const QList<SipHeader>& headers() const { return headers_; }
    // The first value of the header (any spelling of its name), or an empty array.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QList<QByteArray> headerValues(QByteArrayView name) const;
    void addHeader(QByteArrayView name, const QByteArray& value);
    // Replaces every value of the header by this one (added at the end when absent).
    void setHeader(QByteArrayView name, const QByteArray& value);
    void removeHeader(QByteArrayView name);

    const QByteArray& body() const { return body_; }
    void setBody(const QByteArray& body, const QByteArray& contentType = {});

    // The CSeq number and method.
    int cseq() const;
    QByteArray cseqMethod() const;

    // The wire form; Content-Length is written from the body.
    QByteArray toBytes() const;

    // A response to this request with Via, From, To, Call-ID and CSeq copied.
    SipMessage makeResponse(int statusCode, const QByteArray& reasonPhrase) const;

    // The long canonical form of a header name ("v" → "Via", "call-id" → "Call-ID").
    static QByteArray canonicalName(QByteArrayView name);

private:
    QByteArray method_;
    QByteArray requestUri_;
    int statusCode_ = 0;
    QByteArray reasonPhrase_;
    QList<SipHeader> headers_;
    QByteArray body_;

    friend SipParseResult parseSipMessage(const QByteArray& data);
};

// `message` is set whenever the start line and the headers could be read; `error` says
// why the message is unusable (it stays empty for a sound message).
struct SipParseResult {
    std::optional<SipMessage> message;
    QString error;

    bool ok() const { return message.has_value() && error.isEmpty(); }
    // A broken request that still names enough of itself to be answered 400.
    bool answerable() const;
};

SipParseResult parseSipMessage(const QByteArray& data);

// Reads a parameter of a header value (";tag=abc" → "abc"); empty when absent.
QByteArray sipHeaderParam(const QByteArray& value, QByteArrayView param);
// Whether the parameter is present, with or without a value (";rport").
bool sipHeaderHasParam(const QByteArray& value, QByteArrayView param);
// The URI of a name-addr ("Bob" <sip:bob@x>;tag=1 → sip:bob@x) or of a bare addr-spec.
QByteArray sipUriOf(const QByteArray& value);
// The display name of a name-addr, unquoted; empty when none.
QString sipDisplayNameOf(const QByteArray& value);
// The user part of a SIP URI ("sip:bob@host;x" → "bob").
QByteArray sipUserOf(const QByteArray& uri);
