#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/bot_payload.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/conversation_bot.h"
#include "features/member/domain/entities/created_bot.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// The company's bots. Every call completes with a Result and never throws.
class BotRepository {
public:
    virtual ~BotRepository() = default;

    virtual QCoro::Task<Result<QList<CompanyBot>>> fetchBots() = 0;
    virtual QCoro::Task<Result<CompanyBot>> fetchBot(QString botId) = 0;
    virtual QCoro::Task<Result<QList<ConversationBot>>> fetchConversationBots(QString slug) = 0;
    // `slugs` is the whole set the bot stays attached to; the others are detached.
    virtual QCoro::Task<Result<void>> attachConversations(QString botId, QStringList slugs) = 0;
    virtual QCoro::Task<Result<QList<BotConversation>>>
    fetchAttachableConversations(QString botId) = 0;
    virtual QCoro::Task<Result<void>> updateBot(QString botId, BotPayload payload) = 0;
    virtual QCoro::Task<Result<CreatedBot>> createBot(BotPayload payload) = 0;
};
