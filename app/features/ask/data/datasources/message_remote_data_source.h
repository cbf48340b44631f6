/*
 * Declares the message endpoints as an abstract interface, together with the implementation that
 * talks to the API. The request calls are coroutines that yield a Result, while sending returns a
 * shared stream object at once. The implementation inherits its request helper privately, so users
 * of the class see only the message calls.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ask/data/models/ask_message_responses.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BaseAPIService;

namespace ask {

// A forward declaration is enough for the shared_ptr below; code that reads from the stream needs
// the full type.
class AskAnswerStream;

// The company assistant's message endpoints.
class MessageRemoteDataSource {
public:
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~MessageRemoteDataSource() = default;

    // Arguments are taken by value here and in the other coroutines, because the body may resume
    // after the caller's own variables are gone.
    virtual QCoro::Task<Result<MessageListResponse>>
    getMessageList(std::optional<int> page, std::optional<int> perPage,
                   std::optional<QString> slug) = 0;
    // `since` goes out exactly as given.
    virtual QCoro::Task<Result<MessageSyncResponse>> syncMessages(std::optional<QString> sinceId,
                                                                  QString slug, QString since) = 0;
    virtual QCoro::Task<Result<MessageCheckResponse>> checkMessages(std::optional<QDateTime> since,
                                                                    QString slug) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString id) = 0;
    virtual QCoro::Task<Result<ChatMessageModel>> getMessageById(QString id) = 0;
    // Nothing is requested until the stream is read.
    virtual std::shared_ptr<AskAnswerStream>
    sendMessageStream(std::optional<QStringList> askTypes, QString content, QString slug,
                      QString typeName, std::optional<QStringList> uploadIds) = 0;
};

// Every call gives a Result and never throws: a status other than 200 gives the call's fixed
// text, anything thrown the ExceptionHandler text.
class MessageRemoteDataSourceImpl : public MessageRemoteDataSource, private BaseAPIRepo {
public:
    static constexpr int defaultPerPage = 30;
    // Sent with every sync and not open to the caller; whether more messages wait is told by the
    // reply's hasMore.
    static constexpr int syncLimit = 15;

    // These texts have static storage, so a plain pointer to one stays valid while a request is
    // suspended.
    static constexpr char fetchMessagesFailed[] = "Failed to fetch messages";
    static constexpr char syncMessagesFailed[] = "Failed to sync messages";
    // Used when the status is 200 and the body is an object, but its meta is empty.
    static constexpr char unexpectedSyncResponse[] = "Unexpected message sync response";
    static constexpr char checkMessagesFailed[] = "Failed to check messages";
    static constexpr char fetchFullMessageFailed[] = "Failed to fetch full message";
    static constexpr char fetchMessageFailed[] = "Failed to fetch message";

    explicit MessageRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<MessageListResponse>> getMessageList(std::optional<int> page,
                                                            std::optional<int> perPage,
                                                            std::optional<QString> slug) override;
    QCoro::Task<Result<MessageSyncResponse>> syncMessages(std::optional<QString> sinceId,
                                                          QString slug, QString since) override;
    QCoro::Task<Result<MessageCheckResponse>> checkMessages(std::optional<QDateTime> since,
                                                            QString slug) override;
    QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString id) override;
    QCoro::Task<Result<ChatMessageModel>> getMessageById(QString id) override;
    std::shared_ptr<AskAnswerStream>
    sendMessageStream(std::optional<QStringList> askTypes, QString content, QString slug,
                      QString typeName, std::optional<QStringList> uploadIds) override;

private:
    // Shared by seeMoreMessage and getMessageById. failureText is read only after the reply
    // arrives, so it must point to text that outlives the task, as the constants above do.
    QCoro::Task<Result<ChatMessageModel>> fetchOne(QString path, const char* failureText);

    BaseAPIService& service_;
};

} // namespace ask
