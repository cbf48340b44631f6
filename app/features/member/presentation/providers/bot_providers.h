#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/conversation_bot.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class BotRemoteDatasource;
class BotRepository;
class ProviderContainer;

// Kept; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<BotRemoteDatasource>> botRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<BotRepository>> botRepositoryProvider;

// The loads below fail with an ApiMessageException carrying the repository's text.
class CompanyBotsNotifier : public AsyncNotifier<QList<CompanyBot>> {
protected:
    QCoro::Task<QList<CompanyBot>> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<CompanyBotsNotifier> companyBotsProvider;

// The last loaded bot list by the bots' roster ids (empty before any list arrived); a later
// bot with the same id wins.
extern const Provider<QHash<QString, CompanyBot>> companyBotsByUserIdProvider;

class BotDetailNotifier : public AsyncNotifier<CompanyBot> {
public:
    explicit BotDetailNotifier(QString botId) : botId_(std::move(botId)) {}

protected:
    QCoro::Task<CompanyBot> build(Ref& ref) override;

private:
    QString botId_;
};
extern const AsyncNotifierProviderFamily<BotDetailNotifier, QString> botDetailProvider;

class ConversationBotsNotifier : public AsyncNotifier<QList<ConversationBot>> {
public:
    explicit ConversationBotsNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<ConversationBot>> build(Ref& ref) override;

private:
    QString slug_;
};
extern const AsyncNotifierProviderFamily<ConversationBotsNotifier, QString>
    conversationBotsProvider;

// A conversation's active bots whose name holds the member sheet's debounced search.
extern const ProviderFamily<AsyncValue<QList<ConversationBot>>, QString>
    conversationSheetBotsProvider;

class BotAttachableConversationsNotifier : public AsyncNotifier<QList<BotConversation>> {
public:
    explicit BotAttachableConversationsNotifier(QString botId) : botId_(std::move(botId)) {}

protected:
    QCoro::Task<QList<BotConversation>> build(Ref& ref) override;

private:
    QString botId_;
};
extern const AsyncNotifierProviderFamily<BotAttachableConversationsNotifier, QString>
    botAttachableConversationsProvider;

// After a bot was created, changed or attached: the bot lists, the bot's detail and the
// member administration lists are read again where they are shown.
void invalidateBotLists(ProviderContainer& container, const std::optional<QString>& botId);
