/*
 * Connects the bot repository to the state that the member screens read. A data source feeds the
 * repository, and four async loads call it, turning a failed result into a thrown exception. Two
 * derived providers reshape loaded lists without a request of their own: one indexes the company's
 * bots by roster id, the other filters a conversation's bots by the sheet's search text. After a
 * write, invalidateBotLists() drops the company and conversation lists, one bot's detail and the
 * member lists.
 */
#include "features/member/presentation/providers/bot_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/member/data/datasources/bot_remote_datasource.h"
#include "features/member/data/repositories/bot_repository_impl.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "shared/env.h"

#include "framework/state/provider_container.h"

const Provider<std::shared_ptr<BotRemoteDatasource>> botRemoteDatasourceProvider(
    [](Ref& ref) {
        Env::defaultUrl();
        return std::make_shared<BotRemoteDatasource>(BaseAPIService::shared(), ref.timeSource());
    },
    {.name = "botRemoteDatasource"});

const Provider<std::shared_ptr<BotRepository>> botRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<BotRepository> {
        // Watched rather than read, so a replaced data source also yields a new repository and
        // reruns the loads that watch it.
        return std::make_shared<BotRepositoryImpl>(ref.watch(botRemoteDatasourceProvider));
    },
    {.name = "botRepository"});

QCoro::Task<QList<CompanyBot>> CompanyBotsNotifier::build(Ref& ref) {
    const std::shared_ptr<BotRepository> repository = ref.watch(botRepositoryProvider);
    QCoro::Task<Result<QList<CompanyBot>>> fetching = repository->fetchBots();
    const Result<QList<CompanyBot>> result = co_await fetching;
    // A failure leaves as an exception, so it shows up as an error and cannot be mistaken for a
    // company without bots.
    co_return result.valueOrThrow();
}

const AsyncNotifierProvider<CompanyBotsNotifier> companyBotsProvider({.name = "companyBots",
                                                                      .autoDispose = true});

const Provider<QHash<QString, CompanyBot>> companyBotsByUserIdProvider(
    [](Ref& ref) {
        QHash<QString, CompanyBot> byUserId;
        const AsyncValue<QList<CompanyBot>>& bots = ref.watch(companyBotsProvider).state();
        // A list can still be present while a reload runs or after one failed, so the index does
        // not have to go empty in between.
        if (const QList<CompanyBot>* list = bots.valueOrNull()) {
            for (const CompanyBot& bot : *list) {
                byUserId.insert(bot.userId, bot);
            }
        }
        return byUserId;
    },
    {.name = "companyBotsByUserId", .autoDispose = true});

QCoro::Task<CompanyBot> BotDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<BotRepository> repository = ref.watch(botRepositoryProvider);
    // The key is read before the wait; after it the coroutine uses its own locals only.
    QCoro::Task<Result<CompanyBot>> fetching = repository->fetchBot(botId_);
    const Result<CompanyBot> result = co_await fetching;
    co_return result.valueOrThrow();
}

const AsyncNotifierProviderFamily<BotDetailNotifier, QString>
    botDetailProvider({.name = "botDetail", .autoDispose = true});

QCoro::Task<QList<ConversationBot>> ConversationBotsNotifier::build(Ref& ref) {
    const std::shared_ptr<BotRepository> repository = ref.watch(botRepositoryProvider);
    QCoro::Task<Result<QList<ConversationBot>>> fetching = repository->fetchConversationBots(slug_);
    const Result<QList<ConversationBot>> result = co_await fetching;
    co_return result.valueOrThrow();
}

const AsyncNotifierProviderFamily<ConversationBotsNotifier, QString>
    conversationBotsProvider({.name = "conversationBots", .autoDispose = true});

const ProviderFamily<AsyncValue<QList<ConversationBot>>, QString> conversationSheetBotsProvider(
    [](Ref& ref, const QString& slug) {
        // Lowercased on both sides of the match, so a search of "Bo" finds "Robot". An empty
        // search is contained in any name and leaves just the status test.
        const QString search =
            ref.watch(memberSheetSearchProvider(slug)).state().debounced.toLower();
        const AsyncValue<QList<ConversationBot>> bots =
            ref.watch(conversationBotsProvider(slug)).state();
        // With no list yet there is nothing to filter, so the plain loading or error state passes
        // through as it is.
        if (!bots.hasValue()) {
            return bots;
        }
        QList<ConversationBot> shown;
        for (const ConversationBot& bot : bots.value()) {
            if (bot.status == QLatin1String("active") && bot.name.toLower().contains(search)) {
                shown.append(bot);
            }
        }
        // A list can come together with an error or a running reload. The filtered rows are
        // wrapped again in that same condition, so rows stay available beside the message; the
        // error is tested first.
        if (bots.hasError()) {
            return AsyncValue<QList<ConversationBot>>::data(shown).toError(bots.error().message,
                                                                           bots.error().exception);
        }
        if (bots.isLoading()) {
            return AsyncValue<QList<ConversationBot>>::data(shown).toLoading();
        }
        return AsyncValue<QList<ConversationBot>>::data(shown);
    },
    {.name = "conversationSheetBots", .autoDispose = true});

QCoro::Task<QList<BotConversation>> BotAttachableConversationsNotifier::build(Ref& ref) {
    const std::shared_ptr<BotRepository> repository = ref.watch(botRepositoryProvider);
    QCoro::Task<Result<QList<BotConversation>>> fetching =
        repository->fetchAttachableConversations(botId_);
    const Result<QList<BotConversation>> result = co_await fetching;
    co_return result.valueOrThrow();
}

const AsyncNotifierProviderFamily<BotAttachableConversationsNotifier, QString>
    botAttachableConversationsProvider({.name = "botAttachableConversations", .autoDispose = true});

void invalidateBotLists(ProviderContainer& container, const std::optional<QString>& botId) {
    container.invalidate(companyBotsProvider);
    // The whole family goes, not one slug, because a change to a bot can show in the lists of
    // several conversations.
    container.invalidate(conversationBotsProvider);
    // Only this bot's detail is dropped; without an id no detail is touched.
    if (botId) {
        container.invalidate(botDetailProvider(*botId));
    }
    // The member table pages are not auto-disposed, so they would keep their old content if they
    // were not invalidated here.
    container.invalidate(companyMembersProvider);
    container.invalidate(companyMembersListProvider);
    container.invalidate(memberSummaryProvider);
}
