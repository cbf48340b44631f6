/*
 * Posts a text to the refactor endpoint and gives back the rewritten text. A refused status, a
 * reply of the wrong shape and anything thrown on the way all end as a Failure, so callers check
 * the Result and need no try block.
 */
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"

#include "features/conversation/data/datasources/remote_call_failure.h"

#include <QJsonObject>

MessageRefactorRemoteDataSourceImpl::MessageRefactorRemoteDataSourceImpl(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<QString>> MessageRefactorRemoteDataSourceImpl::refactor(QString message) {
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/message/refactor"),
                 QJsonObject{{QStringLiteral("message"), message}}, nullptr, receiveTimeoutMs);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{
                QStringLiteral("Refactor request failed (%1)").arg(response.statusCode)};
        }
        const QJsonValue text = response.data.toObject().value(QStringLiteral("message"));
        // toObject() turns a list or null reply into an empty object, so the lookup above is
        // harmless for them.
        if (!response.data.isObject() || !text.isString()) {
            co_return Failure{QString::fromLatin1(unexpectedReply)};
        }
        co_return Success<QString>{text.toString()};
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}
