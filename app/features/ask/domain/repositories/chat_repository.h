/*
 * Defines how assistant conversations are created and listed, with each one handed back as a raw
 * JSON object inside a Result, so callers read its fields themselves.
 */
#pragma once

#include "core/types/result.h"
#include "features/ask/domain/entities/ai_action_type.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace ask {

// Conversations made for the assistant's actions.
class ChatRepository {
public:
    virtual ~ChatRepository() = default;

    // Type, name and companyId are all QString, so the compiler cannot catch swapped arguments.
    virtual QCoro::Task<Result<QJsonObject>> createConversation(QString type, QString name,
                                                                QString companyId,
                                                                AiActionType aiAction,
                                                                QStringList conversationIds) = 0;
    virtual QCoro::Task<Result<QList<QJsonObject>>>
    getConversations(QString type, QString companyId, AiActionType aiAction) = 0;
};

} // namespace ask
