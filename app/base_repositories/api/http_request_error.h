#pragma once

#include "base_repositories/api/http_response.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// Why a request failed, in the order the fault rules test them.
enum class HttpErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse, // a status the request does not accept
    Cancelled,
    ConnectionError,
    Unknown,
};

// The name used in log lines ("connectionTimeout", "badResponse", ...).
QString httpErrorKindName(HttpErrorKind kind);

// The lower-level fault behind a request error, as far as the fault rules need it.
struct HttpUnderlyingError {
    enum class Type {
        None,
        Socket,       // the connection could not be made or broke
        TlsHandshake, // the TLS handshake failed
        Certificate,  // the server's certificate was refused
        HttpProtocol, // the exchange broke off or was malformed
        Other,
    };

    Type type = Type::None;
    QString message;
    // The operating system's wording, when known ("Connection refused").
    std::optional<QString> osMessage;

    bool isNone() const { return type == Type::None; }
};

// A failed request: what was sent, what came back (if anything) and why it failed.
class HttpRequestError : public std::exception {
public:
    HttpRequestError(HttpErrorKind kind, HttpRequestOptions request, QString message,
                     HttpUnderlyingError underlying = {},
                     std::optional<HttpResponse> response = std::nullopt);

    HttpErrorKind kind() const { return kind_; }
    const HttpRequestOptions& request() const { return request_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    const HttpUnderlyingError& underlying() const { return underlying_; }
    // Free of address queries (see stripUrlQueries).
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    HttpErrorKind kind_;
    HttpRequestOptions request_;
    QString message_;
    QByteArray utf8_;
    HttpUnderlyingError underlying_;
    std::optional<HttpResponse> response_;
};
