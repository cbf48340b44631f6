/*
 * Turns the type into its key, logs the request values, then awaits the repository's reply and
 * returns it as received.
 */
#include "features/conversation/domain/usecases/create_conversation_use_case.h"

#include "core/logging/dev_log.h"

namespace {

QString flagText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QCoro::Task<Result<HttpResponse>>
CreateConversationUseCase::call(ConversationType type, QString companyId, QString aiAction,
                                bool isExternalEnabled, bool includeCompanyOwner,
                                std::optional<QString> name) const {
    const QString typeKey = conversationTypeKey(type);
    // Logged before the request is built, because aiAction and companyId are moved from below. A
    // missing name prints as "null" here but is sent as an empty string.
    devLog(QStringLiteral("Creating conversation: ") + typeKey + QStringLiteral(", ") +
           name.value_or(QStringLiteral("null")) + QStringLiteral(", ") + companyId +
           QStringLiteral(", ") + aiAction + QStringLiteral(", ") + flagText(isExternalEnabled) +
           QStringLiteral(", ") + flagText(includeCompanyOwner));
    // This copy lives in the coroutine frame and keeps the repository alive during the request,
    // even if the use case is destroyed meanwhile.
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<Result<HttpResponse>> creating = repository->createConversation(
        std::move(aiAction), std::move(companyId), includeCompanyOwner, isExternalEnabled,
        name.value_or(QString()), typeKey);
    Result<HttpResponse> result = co_await creating;
    co_return result;
}
