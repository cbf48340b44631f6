/*
 * Creates the assistant conversation over HTTP and reads the reply as a model. The two general
 * conversation calls send no request: they log the type and return a fixed failure. Exceptions in
 * the creating call become a Failure that carries both the handler's text and the exception.
 */
#include "features/ask/data/datasources/chat_remote_data_source.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "framework/async/time_source.h"

namespace ask {

ChatRemoteDataSourceImpl::ChatRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time)
    : BaseAPIRepo(service), time_(time) {
}

// The parameters without a name take no part in the result; only the type is used, for the log.
QCoro::Task<Result<QJsonObject>> ChatRemoteDataSourceImpl::createConversation(QString type, QString,
                                                                              QString, AiActionType,
                                                                              QStringList) {
    devLogAs<ChatRemoteDataSourceImpl>(
        QStringLiteral("createConversation (%1) is not available").arg(type));
    co_return Failure{QString::fromLatin1(notAvailable)};
}

QCoro::Task<Result<QList<QJsonObject>>>
ChatRemoteDataSourceImpl::getConversations(QString type, QString, AiActionType) {
    devLogAs<ChatRemoteDataSourceImpl>(
        QStringLiteral("getConversations (%1) is not available").arg(type));
    co_return Failure{QString::fromLatin1(notAvailable)};
}

QCoro::Task<Result<ChatConversationModel>>
ChatRemoteDataSourceImpl::createAskConversation(QString companyId, QString name, QString type) {
    try {
        const QJsonObject body{{"type", type}, {"name", name}, {"company_id", companyId}};
        // The clock outlives this source, which may be gone when the reply arrives.
        TimeSource& time = time_;
        QCoro::Task<HttpResponse> request = post(QStringLiteral("/conversation/create/ask"), body);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200 && response.statusCode != 201) {
            co_return Failure{QString::fromLatin1(createFailed)};
        }
        const QJsonObject reply = response.data.toObject();
        // The conversation may sit inside "data" or be the reply itself, so {"data":{"id":"7"}}
        // and {"id":"7"} give the model the same object. A reply that is not an object reaches the
        // model as an empty one.
        const QJsonValue data = reply.value(QLatin1String("data"));
        co_return Success<ChatConversationModel>{
            ChatConversationModel::fromJson(data.isObject() ? data.toObject() : reply, time.now())};
    } catch (...) {
        // Reached by a failed request and also by a reply the model throws on.
        const std::exception_ptr error = std::current_exception();
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

} // namespace ask
