#include "features/contact_book/data/datasources/contact_import_remote_datasource.h"

#include "base_repositories/api/http_request_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <stdexcept>

QCoro::Task<QByteArray> ContactImportRemoteDatasource::downloadTemplate() {
    std::optional<HttpRequestError> refused;
    HttpResponse response;
    try {
        HttpCallOptions options;
        options.responseType = HttpResponseType::Bytes;
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/company/member-import/template"), {}, std::move(options));
        response = co_await request;
    } catch (const HttpRequestError& error) {
        refused = error;
    }
    if (refused) {
        std::optional<HttpResponse> answer = refused->response();
        if (answer && !answer->body.isEmpty()) {
            // The server explains a refusal in JSON; the error handler reads it from data.
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(answer->body, &parseError);
            if (parseError.error == QJsonParseError::NoError) {
                answer->data = document.isObject() ? QJsonValue(document.object())
                                                   : QJsonValue(document.array());
                throw HttpRequestError(refused->kind(), refused->request(), refused->message(),
                                       refused->underlying(), answer);
            }
        }
        throw *refused;
    }
    if (response.body.isEmpty()) {
        throw std::runtime_error("member import template has no bytes");
    }
    co_return response.body;
}

QCoro::Task<MemberImportCheckModel> ContactImportRemoteDatasource::check(QString uploadId) {
    return send(QStringLiteral("/company/member-import/check"), std::move(uploadId));
}

QCoro::Task<MemberImportCheckModel> ContactImportRemoteDatasource::commit(QString uploadId) {
    return send(QStringLiteral("/company/member-import"), std::move(uploadId));
}

QCoro::Task<MemberImportCheckModel> ContactImportRemoteDatasource::send(QString path,
                                                                        QString uploadId) {
    const QJsonObject body{{"upload_id", uploadId}, {"update_existing", false}};
    std::optional<HttpRequestError> refused;
    HttpResponse response;
    try {
        QCoro::Task<HttpResponse> request = post(path, body);
        response = co_await request;
    } catch (const HttpRequestError& error) {
        refused = error;
    }
    if (refused) {
        // A 422 shaped like a check is the server's verdict, not a failure.
        const std::optional<HttpResponse>& answer = refused->response();
        if (answer && answer->statusCode == 422) {
            const QJsonValue data = answer->data.toObject().value(QStringLiteral("data"));
            if (data.isObject() && MemberImportCheckModel::isCheckShaped(data.toObject())) {
                co_return MemberImportCheckModel{data.toObject(), true};
            }
        }
        throw *refused;
    }
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    if (!data.isObject()) {
        co_return MemberImportCheckModel{};
    }
    co_return MemberImportCheckModel{data.toObject(), false};
}
