/*
 * Holds the assistant's behaviour choices, saves them to the server, and loads the scan types. A
 * save reports its progress through the notifier's state and, on success, invalidates the cached
 * behaviour so that it is fetched again. Scan types come through a chain of providers, from data
 * source to repository to use case, which the notifier calls when it is built. Service failures
 * arrive as Result values and are logged here.
 */
#include "features/ask/presentation/providers/ai_assistant_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"
#include "features/ask/data/repositories/ask_scan_type_repository_impl.h"
#include "features/ask/domain/usecases/get_ask_scan_types_use_case.h"
#include "shared/env.h"

namespace ask {

// No autoDispose, unlike the save provider below: with it, unsaved choices would be lost once
// nothing listens any more.
const NotifierProvider<ValueNotifier<BehaviorSelection>>
    selectedBehaviorsProvider({.name = "selectedBehaviors"});
const NotifierProvider<ValueNotifier<QStringList>> selectedTonesProvider({.name = "selectedTones"});
const NotifierProvider<BotBehaviorSaveNotifier> botBehaviorSaveProvider({.name = "botBehaviorSave",
                                                                         .autoDispose = true});

QCoro::Task<void> BotBehaviorSaveNotifier::save(std::optional<QString> gender,
                                                std::optional<QString> name,
                                                std::optional<QString> profileId,
                                                std::optional<BotProfileType> profileType,
                                                std::optional<QStringList> tones,
                                                std::optional<QString> workingStyle) {
    // Taken before the await, because this autoDispose notifier can be dropped while the request
    // runs. The token is tested before state or ref is touched again.
    const LifetimeToken alive = guard();
    // The first value is true while the request runs and false at either end. The third goes back
    // to false, so an earlier success is not taken for this save's.
    setState(state().copyWith(true, std::nullopt, false));
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    // The form carries just what the caller passed. The selection providers are not read here, so
    // the caller must hand in their values.
    QCoro::Task<Result<BotBehavior>> request =
        service->saveBotBehavior(BotBehaviorForm{.gender = std::move(gender),
                                                 .name = std::move(name),
                                                 .profileId = std::move(profileId),
                                                 .profileType = profileType,
                                                 .tones = std::move(tones),
                                                 .workingStyle = std::move(workingStyle)});
    const Result<BotBehavior> result = co_await request;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<BotBehaviorSaveNotifier>(QStringLiteral("Failed to save bot behavior: ") +
                                          failure->message);
        setState(state().copyWith(false, failure->message));
        co_return;
    }
    // Invalidated before success is announced, so a listener that reacts to the saved state does
    // not read the old behaviour.
    ref().invalidate(botBehaviorResponseProvider);
    devLogAs<BotBehaviorSaveNotifier>(QStringLiteral("Bot behavior saved"));
    setState(state().copyWith(false, std::nullopt, true));
}

const Provider<std::shared_ptr<AskScanTypeRemoteDataSource>> askScanTypeRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<AskScanTypeRemoteDataSource> {
        // The returned value is dropped; the call ties building the data source to the setting,
        // not to a URL passed on.
        Env::defaultUrl();
        return std::make_shared<AskScanTypeRemoteDataSourceImpl>(BaseAPIService::shared());
    },
    {.name = "askScanTypeRemoteDataSource"});

// Watching, here and in the use case below, means that a rebuilt data source also rebuilds what
// depends on it.
const Provider<std::shared_ptr<AskScanTypeRepository>> askScanTypeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AskScanTypeRepository> {
        return std::make_shared<AskScanTypeRepositoryImpl>(
            ref.watch(askScanTypeRemoteDataSourceProvider));
    },
    {.name = "askScanTypeRepository"});

const Provider<std::shared_ptr<GetAskScanTypesUseCase>> getAskScanTypesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetAskScanTypesUseCase>(ref.watch(askScanTypeRepositoryProvider));
    },
    {.name = "getAskScanTypesUseCase"});

QCoro::Task<QList<AskScanType>> AskScanTypesNotifier::build(Ref& ref) {
    const std::shared_ptr<GetAskScanTypesUseCase> useCase =
        ref.watch(getAskScanTypesUseCaseProvider);
    QCoro::Task<Result<QList<AskScanType>>> request = useCase->call();
    const Result<QList<AskScanType>> result = co_await request;
    // A failure becomes an empty list, so listeners get data without entries and not an error
    // state.
    if (const auto* failure = result.failure()) {
        devLogAs<AskScanTypesNotifier>(QStringLiteral("Failed to fetch ask scan types: ") +
                                       failure->message);
        co_return QList<AskScanType>();
    }
    // The failure case has returned above, so success() can be dereferenced.
    const QList<AskScanType> types = result.success()->data;
    co_return types;
}

// With autoDispose the list is dropped when nobody listens, and the next listener starts a new
// fetch, also after a failure.
const AsyncNotifierProvider<AskScanTypesNotifier> askScanTypesProvider({.name = "askScanTypes",
                                                                        .autoDispose = true});

} // namespace ask
