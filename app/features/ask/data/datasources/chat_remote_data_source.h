#pragma once

#include "core/types/result.h"
#include "features/ask/domain/entities/ai_action_type.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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
};

// The server offers no endpoint for these two yet: both answer a failure and send nothing.
class ChatRemoteDataSourceImpl : public ChatRemoteDataSource {
public:
    static constexpr char notAvailable[] = "This operation is not available.";
    static constexpr char logName[] = "ChatRemoteDataSource";

    QCoro::Task<Result<QJsonObject>> createConversation(QString type, QString name,
                                                        QString companyId, AiActionType aiAction,
                                                        QStringList conversationIds) override;
    QCoro::Task<Result<QList<QJsonObject>>> getConversations(QString type, QString companyId,
                                                             AiActionType aiAction) override;
};

} // namespace ask
