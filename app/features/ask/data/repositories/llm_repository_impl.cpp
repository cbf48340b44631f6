/*
 * Joins the AI service and the local cache behind one repository. Server reads await the service,
 * pass its failure on and parse the JSON inside a try block, so a reply of the wrong shape becomes
 * a Failure and not an exception. Deletions go to the server first and reach the cache only after
 * success. Reads from the server do not fill the cache by themselves: callers store what they got
 * through the cache methods, which stamp it with the injected time source.
 */
#include "features/ask/data/repositories/llm_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/data/datasources/llm_answer_stream.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/models/llm_check_response_models.h"
#include "features/ask/data/models/llm_message_mapper.h"
#include "framework/async/time_source.h"

#include <QJsonArray>

namespace ask {

namespace {

// A reply of another shape than read: the same generic failure the AI client gives.
Failure llmReadFailure() {
    // Must be called from inside a catch block; elsewhere there is no current exception and the
    // pointer is null.
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// Callers leave cache writes running; each write keeps the cache it writes to, which a new
// session may have dropped with this repository.
QCoro::Task<void> upsertKeeping(std::shared_ptr<LlmLocalDataSource> local, QDateTime now,
                                QList<ChatMessage> messages, QString sessionId) {
    // The shared pointer is a parameter of this coroutine, so its frame owns the store until the
    // write ends. A member access would need the repository to stay alive instead.
    QCoro::Task<void> writing =
        local->upsertMessages(std::move(now), std::move(messages), std::move(sessionId));
    co_await writing;
}

QCoro::Task<void> upsertSessionsKeeping(std::shared_ptr<LlmLocalDataSource> local, QDateTime now,
                                        QString provider, QList<ChatHistorySessionModel> sessions) {
    QCoro::Task<void> writing =
        local->upsertSessions(std::move(now), std::move(provider), std::move(sessions));
    co_await writing;
}

} // namespace

// The time source is held by reference and must outlive the repository.
LlmRepositoryImpl::LlmRepositoryImpl(std::shared_ptr<AiApiService> service,
                                     std::shared_ptr<LlmLocalDataSource> local, TimeSource& time)
    : service_(std::move(service)), local_(std::move(local)), time_(time) {
}

std::shared_ptr<LlmAnswerStream>
LlmRepositoryImpl::askLlmStream(QString llmConfigId, std::optional<QString> model, QString prompt,
                                std::optional<QString> sessionId,
                                std::optional<QStringList> uploadIds) {
    // Not a coroutine: the stream is handed back at once, and its answer or errors reach the
    // caller through it.
    return service_->askLlmStream(std::move(llmConfigId), std::move(model), std::move(prompt),
                                  std::move(sessionId), std::move(uploadIds));
}

QCoro::Task<Result<ChatHistoryPage>> LlmRepositoryImpl::getChatHistories(int page,
                                                                         QString provider) {
    QCoro::Task<Result<ChatHistoryPage>> call =
        service_->getChatHistories(page, std::move(provider));
    co_return co_await call;
}

QCoro::Task<Result<bool>> LlmRepositoryImpl::deleteSession(QString sessionId) {
    // The token is taken before the first suspension, while this object surely exists. After the
    // await it is the one thing that may be consulted before touching a member.
    const LifetimeToken alive = lifetime_.token();
    // The id is copied, not moved, because the local deletion below needs it again.
    QCoro::Task<Result<bool>> call = service_->deleteSession(sessionId);
    Result<bool> result = co_await call;
    // Gone with its providers (sign-out, a company switch): the store is not ours to touch.
    if (alive && result.isSuccess()) {
        QCoro::Task<void> local = local_->deleteSession(sessionId);
        co_await local;
    }
    // The server's result is returned even when the local deletion was skipped, so success says
    // nothing about the cache.
    co_return result;
}

QCoro::Task<Result<bool>> LlmRepositoryImpl::deleteSessionsByProvider(QString provider) {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<bool>> call = service_->deleteSessionsByProvider(provider);
    Result<bool> result = co_await call;
    // The token is tested first, then the result. A failed request leaves the cached sessions in
    // place, so they do not vanish while the server still has them.
    if (alive && result.isSuccess()) {
        QCoro::Task<void> local = local_->deleteByProvider(provider);
        co_await local;
    }
    co_return result;
}

QCoro::Task<Result<QList<ChatMessage>>> LlmRepositoryImpl::getChatHistoryDetail(QString sessionId) {
    QCoro::Task<Result<QJsonObject>> call = service_->getChatHistoryDetail(sessionId);
    const Result<QJsonObject> reply = co_await call;
    if (const Failure* failure = reply.failure()) {
        // Rebuilt because the reply holds a JSON object and this method promises a list; the
        // message and exception stay the same.
        co_return Failure{failure->message, failure->exception};
    }
    // Covers the parsing alone. One element that cannot be read fails the whole history, so the
    // caller does not get a list with silent gaps.
    try {
        // The reference points into reply, which lives in this coroutine's frame until it returns.
        const QJsonObject& body = reply.success()->data;
        // Absent messages give an empty list and a success; a member of another type throws and
        // ends in the catch block.
        const QJsonArray elements =
            json_fields::strictArray(body, QStringLiteral("messages")).value_or(QJsonArray());
        // Logs member names and a count, not the text of the conversation.
        devLogAs<LlmRepositoryImpl>(
            QStringLiteral("getChatHistoryDetail: body keys=%1, messages=%2")
                .arg(body.keys().join(QStringLiteral(", ")))
                .arg(elements.size()));
        QList<ChatMessage> messages;
        // Elements that are not objects are left out, so the result can be shorter than the logged
        // count.
        for (const QJsonObject& element : json_fields::objectElements(elements)) {
            messages.append(LlmMessageMapper::toChatMessage(element, sessionId));
        }
        co_return Success<QList<ChatMessage>>{std::move(messages)};
    } catch (...) {
        co_return llmReadFailure();
    }
}

QCoro::Task<Result<ChatMessage>> LlmRepositoryImpl::getChatMessage(QString messageId) {
    QCoro::Task<Result<QJsonObject>> call = service_->getChatMessage(std::move(messageId));
    const Result<QJsonObject> reply = co_await call;
    if (const Failure* failure = reply.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    try {
        // No fallback session is given here, so a reply without session_id yields a message with
        // an empty conversationId.
        co_return Success<ChatMessage>{LlmMessageMapper::toChatMessage(reply.success()->data)};
    } catch (...) {
        co_return llmReadFailure();
    }
}

QCoro::Task<Result<LlmMessageSyncResult>>
LlmRepositoryImpl::syncMessages(std::optional<QString> since, QString sessionId) {
    // The session id is copied because the parser needs it afterwards for rows that lack their
    // own; since is not used again and can be moved.
    QCoro::Task<Result<QJsonObject>> call = service_->syncLlmMessages(sessionId, std::move(since));
    const Result<QJsonObject> reply = co_await call;
    if (const Failure* failure = reply.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    try {
        // toEntity copies the base part of the response model, so nextSinceId, which the model
        // adds, does not travel with the result.
        co_return Success<LlmMessageSyncResult>{
            LlmMessageSyncResponseModel::fromJson(reply.success()->data, sessionId).toEntity()};
    } catch (...) {
        co_return llmReadFailure();
    }
}

namespace {

// Shared by the message and session checks, whose replies have the same shape. It is a plain
// function called after the await, so the reply it refers to is alive throughout.
Result<LlmCheckResult> llmReadCheck(const Result<QJsonObject>& reply) {
    if (const Failure* failure = reply.failure()) {
        return Failure{failure->message, failure->exception};
    }
    try {
        return Success<LlmCheckResult>{
            LlmCheckResponseModel::fromJson(reply.success()->data).toEntity()};
    } catch (...) {
        return llmReadFailure();
    }
}

} // namespace

QCoro::Task<Result<LlmCheckResult>>
LlmRepositoryImpl::checkMessages(QString sessionId, std::optional<QDateTime> since) {
    QCoro::Task<Result<QJsonObject>> call =
        service_->checkLlmMessages(std::move(sessionId), std::move(since));
    // The reply is kept in a local so that llmReadCheck can take it by reference.
    const Result<QJsonObject> reply = co_await call;
    co_return llmReadCheck(reply);
}

QCoro::Task<Result<LlmCheckResult>>
LlmRepositoryImpl::checkSessions(QString provider, std::optional<QDateTime> since) {
    QCoro::Task<Result<QJsonObject>> call =
        service_->checkLlmSessions(std::move(provider), std::move(since));
    const Result<QJsonObject> reply = co_await call;
    co_return llmReadCheck(reply);
}

QCoro::Task<void> LlmRepositoryImpl::cacheMessages(QList<ChatMessage> messages, QString sessionId) {
    // Not a coroutine, so the time is read and the store pointer copied during the call itself.
    // Nothing of this object is used afterwards, which lets the write outlive the repository.
    return upsertKeeping(local_, time_.now(), std::move(messages), std::move(sessionId));
}

QCoro::Task<void> LlmRepositoryImpl::cacheSessions(QString provider,
                                                   QList<ChatHistorySessionModel> sessions) {
    // The same arrangement as for messages: the helper's frame holds the store, and the timestamp
    // is that of the call, not of the moment the write runs.
    return upsertSessionsKeeping(local_, time_.now(), std::move(provider), std::move(sessions));
}

QCoro::Task<void>
LlmRepositoryImpl::reconcileCachedSessions(QString provider,
                                           QList<ChatHistorySessionModel> sessions) {
    // No helper holds the store here, unlike in cacheSessions. Keep the repository, or another
    // owner of the store, until the task is done.
    return local_->reconcileSessions(time_.now(), std::move(provider), std::move(sessions));
}

QCoro::Task<QList<ChatMessage>> LlmRepositoryImpl::getCachedMessages(QString sessionId) {
    // Returns the store's task directly. The result is a plain list, not a Result, so a failing
    // read has no Failure to report itself with.
    return local_->getMessages(std::move(sessionId));
}

QCoro::Task<QList<ChatHistorySessionModel>> LlmRepositoryImpl::getCachedSessions(QString provider) {
    return local_->getSessions(std::move(provider));
}

QCoro::Task<std::optional<LlmMessageCursor>>
LlmRepositoryImpl::getCachedMessageCursor(QString sessionId) {
    // An empty optional leaves the caller without a point to resume from, so it has to handle that
    // case before asking for changes.
    return local_->getMessageCursor(std::move(sessionId));
}

QCoro::Task<std::optional<LlmSessionCursor>>
LlmRepositoryImpl::getCachedSessionCursor(QString provider) {
    return local_->getSessionCursor(std::move(provider));
}

QCoro::Task<void> LlmRepositoryImpl::purgeCachedSessionMessages(QString sessionId) {
    // Touches the cache alone; deleteSession is the call that also removes the session on the
    // server.
    return local_->deleteSessionMessages(std::move(sessionId));
}

QCoro::Task<void> LlmRepositoryImpl::purgeCachedSessionsByProvider(QString provider) {
    // Uses the same store operation as deleteSessionsByProvider but without asking the server, so
    // the sessions there remain.
    return local_->deleteByProvider(std::move(provider));
}

QCoro::Task<void> LlmRepositoryImpl::upsertMessages(QDateTime now, QList<ChatMessage> messages,
                                                    QString sessionId) {
    // Takes the caller's time where cacheMessages reads the time source, so several writes can
    // share one timestamp. It does not keep the store alive by itself either.
    return local_->upsertMessages(std::move(now), std::move(messages), std::move(sessionId));
}

QCoro::Task<void> LlmRepositoryImpl::purgeMessagesByIds(QStringList ids) {
    // Fits the deletedIds of a sync page: those rows are removed by id, with no session needed.
    return local_->purgeMessagesByIds(std::move(ids));
}

} // namespace ask
