#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/ask/data/models/chat_conversation_model.h"
#include "features/ask/domain/entities/ai_action_type.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class TimeSource;

namespace ask {

class ChatRemoteDataSource {
public:
    virtual ~ChatRemoteDataSource() = default;

    virtual QCoro::Task<Result<QJsonObject>> createConversation(QString type, QString name,
                                                                QString companyId,
                                                                AiActionType aiAction,
                                                                QStringList conversationIds) = 0;
    virtual QCoro::Task<Result<QList<QJsonObject>>>
    getConversations(QString type, QString companyId, AiActionType aiAction) = 0;
    // POST "/conversation/create/ask": the user's assistant conversation of the company, the
    // same one on every call.
    virtual QCoro::Task<Result<ChatConversationModel>>
    createAskConversation(QString companyId, QString name, QString type) = 0;
};

// The server offers no endpoint for createConversation and getConversations yet: both
// answer a failure and send nothing.
class ChatRemoteDataSourceImpl : public ChatRemoteDataSource, private BaseAPIRepo {
public:
    static constexpr char notAvailable[] = "This operation is not available.";
    static constexpr char createFailed[] = "Failed to create personal chat room";
    static constexpr char logName[] = "ChatRemoteDataSource";

    explicit ChatRemoteDataSourceImpl(BaseAPIService& service, TimeSource& time);

    QCoro::Task<Result<QJsonObject>> createConversation(QString type, QString name,
                                                        QString companyId, AiActionType aiAction,
                                                        QStringList conversationIds) override;
    QCoro::Task<Result<QList<QJsonObject>>> getConversations(QString type, QString companyId,
                                                             AiActionType aiAction) override;
    // 200 or 201 only; the reply's "data" (or the reply itself) read as the conversation.
    QCoro::Task<Result<ChatConversationModel>>
    createAskConversation(QString companyId, QString name, QString type) override;

private:
    TimeSource& time_;
};

} // namespace ask
