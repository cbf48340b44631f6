#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "features/member/domain/entities/company_bot.h"
#include "features/member/domain/entities/conversation_bot.h"
#include "features/member/presentation/providers/bot_attachable_conversations_notifier.h"
#include "features/member/presentation/providers/bot_detail_notifier.h"
#include "features/member/presentation/providers/company_bots_notifier.h"
#include "features/member/presentation/providers/conversation_bots_notifier.h"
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

extern const AsyncNotifierProvider<CompanyBotsNotifier> companyBotsProvider;

// The last loaded bot list by the bots' roster ids (empty before any list arrived); a later
// bot with the same id wins.
extern const Provider<QHash<QString, CompanyBot>> companyBotsByUserIdProvider;

extern const AsyncNotifierProviderFamily<BotDetailNotifier, QString> botDetailProvider;

extern const AsyncNotifierProviderFamily<ConversationBotsNotifier, QString>
    conversationBotsProvider;

// A conversation's active bots whose name holds the member sheet's debounced search.
extern const ProviderFamily<AsyncValue<QList<ConversationBot>>, QString>
    conversationSheetBotsProvider;

extern const AsyncNotifierProviderFamily<BotAttachableConversationsNotifier, QString>
    botAttachableConversationsProvider;

// After a bot was created, changed or attached: the bot lists, the bot's detail and the
// member administration lists are read again where they are shown.
void invalidateBotLists(ProviderContainer& container, const std::optional<QString>& botId);
