#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/bot_payload.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/conversation_bot.h"
#include "features/member/domain/entities/created_bot.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TimeSource;

// The company bot endpoints. Lists are read whole, 20 rows a request, one request at a time;
// a failed page fails the whole list. Every call completes with a Result and never throws.
// The API key of a created bot appears in no log line.
class BotRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "BotRemoteDatasource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr int botsPerPage = 20;

    // `time` and `draw` pace the retries while an uploaded picture settles.
    BotRemoteDatasource(BaseAPIService& service, TimeSource& time,
                        RandomDraw draw = defaultRandomDraw());

    QCoro::Task<Result<QList<CompanyBot>>> fetchBots();
    QCoro::Task<Result<CompanyBot>> fetchBot(QString botId);
    QCoro::Task<Result<QList<ConversationBot>>> fetchConversationBots(QString slug);
    QCoro::Task<Result<void>> attachConversations(QString botId, QStringList slugs);
    QCoro::Task<Result<QList<BotConversation>>> fetchAttachableConversations(QString botId);
    // POST on the bot's path; repeated while the server has not registered the upload.
    QCoro::Task<Result<void>> updateBot(QString botId, BotPayload payload);
    // The key comes from "credentials" or, without that key, from the reply's top level.
    QCoro::Task<Result<CreatedBot>> createBot(BotPayload payload);

private:
    template <class T>
    QCoro::Task<Result<QList<T>>>
    drainPages(QString label, std::function<T(const QJsonObject&)> readRow, QString path);
    QCoro::Task<Result<void>> updateBotOnce(QString path, QString botId, BotPayload payload);
    QCoro::Task<Result<CreatedBot>> createBotOnce(BotPayload payload);

    TimeSource& time_;
    RandomDraw draw_;
    // A page or a retry may be due after the providers took the source with them.
    LifetimeGuard lifetime_;
};
