/*
 * Maps a failed backend call to a text for the user. The exception_ptr overload unwraps an
 * HttpRequestError and hands it to the other overload, which logs the fault and lets messageFor
 * choose by error kind, then by status. Anything else, or a failure while doing this, ends in the
 * general text. A 401 also starts the session teardown, which runs on while the message is
 * returned.
 */
#include "core/network/exception_handler.h"

#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/token_interceptor.h"
#include "base_repositories/api/transient_fault.h"
#include "core/logging/dev_log.h"
#include "core/network/auth_redirect_service.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QString logNameExceptionHandler = QStringLiteral("ExceptionHandler");
constexpr int loggedBodyChars = 500;

QString text(const char* fixed) {
    return QString::fromUtf8(fixed);
}

// Takes the token by value because the coroutine can outlive the call that started it. Nobody
// awaits the task, so exceptions are caught and logged here or they would go unnoticed.
QCoro::Task<void> handle401Unauthorized(QString sentToken) {
    devLog(QStringLiteral(
               "401 Unauthorized detected - using AuthRedirectService for logout and redirect"),
           logNameExceptionHandler);
    QString failure;
    try {
        co_await AuthRedirectService::instance().handle401Response(sentToken);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure.isEmpty()) {
        devLog(QStringLiteral("Error in 401 handling: ") + failure, logNameExceptionHandler);
    }
}

QString fixedTextForStatus(int status) {
    switch (status) {
    case 400:
        return text(ExceptionHandler::badRequest);
    case 403:
        return text(ExceptionHandler::forbidden);
    case 404:
        return text(ExceptionHandler::notFound);
    case 409:
        return text(ExceptionHandler::conflict);
    case 422:
        return text(ExceptionHandler::unprocessable);
    case 429:
        return text(ExceptionHandler::tooManyRequests);
    case 500:
        return text(ExceptionHandler::serverError);
    // Other statuses, such as 502, end here, as does the 0 that messageFor passes when there is no
    // response.
    default:
        return text(ExceptionHandler::somethingWentWrong);
    }
}

QString messageFor(const HttpRequestError& error) {
    switch (error.kind()) {
    case HttpErrorKind::ConnectionTimeout:
    case HttpErrorKind::SendTimeout:
    case HttpErrorKind::ReceiveTimeout:
    case HttpErrorKind::ConnectionError:
        return text(ExceptionHandler::checkInternet);
    case HttpErrorKind::BadCertificate:
        return text(ExceptionHandler::certificateError);
    case HttpErrorKind::Cancelled:
        return text(ExceptionHandler::requestCancelled);
    case HttpErrorKind::Unknown:
        // The order matters: an error that passes both tests is reported as a certificate problem,
        // not as a lost connection.
        if (isTlsCertificateFailure(error)) {
            return text(ExceptionHandler::certificateError);
        }
        if (isConnectionFault(error)) {
            return text(ExceptionHandler::checkInternet);
        }
        return text(ExceptionHandler::somethingWentWrong);
    case HttpErrorKind::BadResponse:
        break;
    }
    const std::optional<HttpResponse>& response = error.response();
    // Checked before the server's message is read, so a 401 gets the fixed session text whatever
    // the body says.
    if (response && response->statusCode == 401) {
        // Runs on its own; the caller gets its message at once.
        handle401Unauthorized(sentBearerToken(response->request));
        return text(ExceptionHandler::sessionExpired);
    }
    const QString fixed = fixedTextForStatus(response ? response->statusCode : 0);
    if (response) {
        // The server's wording wins over the fixed text: a 422 with a usable message shows that
        // message, and one without it shows the unprocessable text.
        if (std::optional<QString> server = ExceptionHandler::serverMessage(*response)) {
            return *server;
        }
    }
    return fixed;
}

} // namespace

QString ExceptionHandler::handleException(std::exception_ptr error) {
    try {
        // A null pointer must not be rethrown; it skips to the general text, as does any exception
        // of another type.
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const HttpRequestError& requestError) {
        return handleException(requestError);
    } catch (...) {
    }
    return text(somethingWentWrong);
}

QString ExceptionHandler::handleException(const HttpRequestError& error) {
    // The try covers the logging too, so a fault while building the log line still gives the user
    // a text.
    try {
        devLog(faultLogLine(error), logNameExceptionHandler);
        return messageFor(error);
    } catch (...) {
        return text(somethingWentWrong);
    }
}

std::optional<QString> ExceptionHandler::serverMessage(const HttpResponse& response) {
    static const QRegularExpression multiErrorSuffix(
        QStringLiteral(R"(\s*\(and \d+ more errors?\)$)"));
    if (!response.data.isObject()) {
        return std::nullopt;
    }
    const QJsonValue message = response.data.toObject().value(QLatin1String("message"));
    if (!message.isString()) {
        return std::nullopt;
    }
    // Trimmed first, so that trailing spaces cannot keep the suffix from matching at the end.
    // "Name is required (and 2 more errors)" becomes "Name is required"; a message made up of the
    // suffix alone becomes empty and counts as none.
    QString result = message.toString().trimmed();
    result.remove(multiErrorSuffix);
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

QString ExceptionHandler::faultLogLine(const HttpRequestError& error) {
    const std::optional<HttpResponse>& response = error.response();
    QString data = QStringLiteral("null");
    // Tested before the body is touched, so a request that suppresses body logging leaves no part
    // of its response in the log.
    if (error.request().suppressesBodyLog()) {
        data = QStringLiteral("(not logged)");
    } else if (response && !response->body.isEmpty()) {
        data = response->bodyText();
        if (data.size() > loggedBodyChars) {
            // The size is read before data is replaced, so it is the full length: 1200 characters
            // give the first 500 and "… (1200 chars total)".
            data = data.left(loggedBodyChars) + QStringLiteral("… (") +
                   QString::number(data.size()) + QStringLiteral(" chars total)");
        }
    }
    // The error message can quote the address as well, so its queries are stripped separately from
    // those of the uri field.
    return QStringLiteral("uri: ") + urlForLog(error.request().url()) + QStringLiteral(", type: ") +
           httpErrorKindName(error.kind()) + QStringLiteral(", statusCode: ") +
           (response ? QString::number(response->statusCode) : QStringLiteral("null")) +
           QStringLiteral(", message: ") + stripUrlQueries(error.message()) +
           QStringLiteral(", data: ") + data;
}
