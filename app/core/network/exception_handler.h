#pragma once

#include <QString>

#include <exception>
#include <optional>

class HttpRequestError;
struct HttpResponse;

// Turns whatever a backend call threw into the one sentence the user sees: a fixed
// English text per transport fault and status, or the server's own message where it
// sent one (never for 401). Logs each request error without address queries. A 401
// also starts the session-expiry teardown (AuthRedirectService::instance()).
class ExceptionHandler {
public:
    static constexpr char somethingWentWrong[] = "Something went wrong. Please try again.";
    static constexpr char checkInternet[] = "Please check your internet connection.";
    static constexpr char certificateError[] = "Server certificate error.";
    static constexpr char requestCancelled[] = "Request cancelled.";
    static constexpr char badRequest[] = "We couldn't process that request. Please try again.";
    static constexpr char sessionExpired[] = "Session expired. Please login again.";
    static constexpr char forbidden[] = "You don't have permission to do this.";
    static constexpr char notFound[] = "We couldn't find what you're looking for.";
    static constexpr char conflict[] =
        "You're already logged in on another device. Please log out there first.";
    static constexpr char unprocessable[] =
        "Some information looks incorrect. Please check and try again.";
    static constexpr char tooManyRequests[] =
        "Too many attempts. Please wait a moment and try again.";
    static constexpr char serverError[] = "Something went wrong on our side. Please try again.";

    // Never throws and never returns an empty text.
    static QString handleException(std::exception_ptr error);
    static QString handleException(const HttpRequestError& error);

    // The server's `message`, trimmed and without a trailing "(and N more errors)".
    static std::optional<QString> serverMessage(const HttpResponse& response);
    // "uri: …, type: …, statusCode: …, message: …, data: …" with queries dropped.
    static QString faultLogLine(const HttpRequestError& error);
};
