#include "base_repositories/api/http_request_error.h"

QString httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case HttpErrorKind::SendTimeout:
        return QStringLiteral("sendTimeout");
    case HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::BadCertificate:
        return QStringLiteral("badCertificate");
    case HttpErrorKind::BadResponse:
        return QStringLiteral("badResponse");
    case HttpErrorKind::Cancelled:
        return QStringLiteral("cancel");
    case HttpErrorKind::ConnectionError:
        return QStringLiteral("connectionError");
    case HttpErrorKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

HttpRequestError::HttpRequestError(HttpErrorKind kind, HttpRequestOptions request, QString message,
                                   HttpUnderlyingError underlying,
                                   std::optional<HttpResponse> response)
    : kind_(kind), request_(std::move(request)), message_(stripUrlQueries(message)),
      utf8_(message_.toUtf8()), underlying_(std::move(underlying)), response_(std::move(response)) {
    underlying_.message = stripUrlQueries(underlying_.message);
}
