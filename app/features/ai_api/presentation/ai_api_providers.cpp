/*
 * Connects the AI settings screens to the server: one shared service feeds async notifiers that
 * each make a single call and turn its Result into state. Failures go two ways. Behaviour options
 * and model lists throw ApiMessageException, while the two bot behaviour fetches log the message
 * and give an empty value. botBehaviorProvider and aiKeyModeProvider make no call and derive their
 * values from other state. A disconnect goes to the server first and then reloads the configs, so
 * what the list shows comes from the server and is not guessed locally.
 */
#include "features/ai_api/presentation/ai_api_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"
#include "framework/state/keep_alive_link.h"
#include "shared/env.h"

const Provider<std::shared_ptr<AiApiService>> aiApiServiceProvider(
    [](Ref&) {
        // The result is dropped. The call runs before the client is built, so if it throws, no
        // service is made.
        Env::defaultUrl();
        return std::make_shared<AiApiService>(BaseAPIService::shared());
    },
    {.name = "aiApiService"});

// Watches the service, so a new service instance runs the fetch again. A failure leaves by
// exception, which keeps it apart from a successful but empty list.
QCoro::Task<QList<AiBehaviorOption>> AiBehaviorOptionsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    // The task is a named local, so it lives in the coroutine frame until the await has ended.
    QCoro::Task<Result<QList<AiBehaviorOption>>> request = service->getAiBehaviorOptions();
    const Result<QList<AiBehaviorOption>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<AiBehaviorOption> options = success->data;
        co_return options;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<AiBehaviorOptionsNotifier>
    aiBehaviorOptionsProvider({.name = "aiBehaviorOptions", .autoDispose = true});

// Asks for the models of `provider_` alone. A failed call is thrown, so it cannot pass for a
// provider that has no models.
QCoro::Task<QStringList> AiBehaviorModelsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<QStringList>> request = service->getLlmModels(provider_);
    const Result<QStringList> result = co_await request;
    if (const auto* success = result.success()) {
        const QStringList models = success->data;
        co_return models;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<AiBehaviorModelsNotifier, QString>
    aiBehaviorModelsProvider({.name = "aiBehaviorModels", .autoDispose = true});

// Takes the service with read, not watch, so a change there does not repeat this fetch. A failure
// is logged and becomes data without a response: watchers get no error state from it.
QCoro::Task<std::optional<BotBehaviorResponse>> BotBehaviorResponseNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.read(aiApiServiceProvider);
    QCoro::Task<Result<BotBehaviorResponse>> request = service->getBotBehavior();
    const Result<BotBehaviorResponse> result = co_await request;
    if (const auto* success = result.success()) {
        const std::optional<BotBehaviorResponse> response = success->data;
        co_return response;
    }
    devLogAs<BotBehaviorResponseNotifier>(QStringLiteral("Failed to fetch bot behavior: ") +
                                          result.failure()->message);
    co_return std::nullopt;
}

const AsyncNotifierProvider<BotBehaviorResponseNotifier>
    botBehaviorResponseProvider({.name = "botBehaviorResponse", .autoDispose = true});

// A failed load gives a default-constructed response, so watchers can use the result without an
// error branch; the log is the one place that tells the two cases apart.
QCoro::Task<BotBehaviorOptionsResponse> BotBehaviorOptionsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<BotBehaviorOptionsResponse>> request = service->getBotBehaviorOptions();
    const Result<BotBehaviorOptionsResponse> result = co_await request;
    if (const auto* success = result.success()) {
        const BotBehaviorOptionsResponse options = success->data;
        co_return options;
    }
    devLogAs<BotBehaviorOptionsNotifier>(QStringLiteral("Failed to load bot behavior options: ") +
                                         result.failure()->message);
    co_return BotBehaviorOptionsResponse{};
}

// The one fetch here without autoDispose: the options stay loaded after their last watcher has
// gone.
const AsyncNotifierProvider<BotBehaviorOptionsNotifier>
    botBehaviorOptionsProvider({.name = "botBehaviorOptions"});

namespace {

std::optional<BotBehavior> botBehaviorOf(const std::optional<BotBehaviorResponse>& response) {
    if (!response) {
        return std::nullopt;
    }
    return response->botBehavior;
}

} // namespace

// Maps the response's async state onto its `botBehavior` part. The value is tested first because
// it can exist together with loading or an error, as in a refresh; testing those first would throw
// away a behaviour that is already on screen.
const Provider<AsyncValue<std::optional<BotBehavior>>> botBehaviorProvider(
    [](Ref& ref) {
        using Value = AsyncValue<std::optional<BotBehavior>>;
        const AsyncValue<std::optional<BotBehaviorResponse>>& response =
            ref.watch(botBehaviorResponseProvider).state();
        if (!response.hasValue()) {
            // Without a value, anything that is not an error counts as still loading.
            return response.hasError()
                       ? Value::error(response.error().message, response.error().exception)
                       : Value::loading();
        }
        const Value mapped = Value::data(botBehaviorOf(response.value()));
        // Loading is tested before the error, so a retry after a failed refresh shows as loading.
        // Both forms are made from `mapped` and not from nothing.
        if (response.isLoading()) {
            return mapped.toLoading();
        }
        if (response.hasError()) {
            return mapped.toError(response.error().message, response.error().exception);
        }
        return mapped;
    },
    {.name = "botBehavior", .autoDispose = true});

const Provider<QString> aiKeyModeProvider(
    [](Ref& ref) {
        const std::optional<Company>& company = ref.watch(sessionProvider).state().currentCompany;
        return company ? company->llmConfigMode.value_or(QString()) : QString();
    },
    {.name = "aiKeyMode"});

// From here to expandedProviderIdProvider nothing sets autoDispose, so these values outlast the
// widgets that watch them.
const NotifierProvider<AiProvidersNotifier> aiProvidersProvider({.name = "aiProviders"});
const NotifierProvider<AiConfigsLoadingNotifier>
    aiConfigsLoadingProvider({.name = "aiConfigsLoading"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    aiConfigsErrorProvider({.name = "aiConfigsError"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    aiApiLoadingProviderIdProvider({.name = "aiApiLoadingProviderId"});
const NotifierProvider<ValueNotifier<bool>> apiKeySavedProvider({.name = "apiKeySaved"});
const NotifierProvider<ValueNotifier<std::optional<QString>>>
    expandedProviderIdProvider({.name = "expandedProviderId"});

ApiDisconnectState ApiDisconnectNotifier::build(Ref&) {
    return {};
}

// True means the server call succeeded, even if the notifier went away during the reload. `id` is
// taken by value because the coroutine can outlive the caller's string.
QCoro::Task<bool> ApiDisconnectNotifier::disconnect(QString id) {
    // Held until the reload has ended, so a sheet closed meanwhile does not drop the reload.
    KeepAliveLink hold = ref().keepAlive();
    // Tested after each await, since the notifier may have been disposed by then and its state
    // must not be set.
    const LifetimeToken alive = guard();
    setState(state().copyWith(true, std::nullopt, true));
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<Result<bool>> request =
        individual_ ? service->disconnectIndividualProvider(id) : service->disconnectProvider(id);
    const Result<bool> result = co_await request;
    // False here means that nobody is left to show the outcome to, not that the server refused.
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        setState(state().copyWith(false, failure->message));
        co_return false;
    }
    // The loading mark stays set until the reload has ended, so the list is fetched anew before
    // the button is free again.
    QCoro::Task<void> reload = ref().read(aiProvidersProvider).loadConfigs();
    co_await reload;
    // Still true: the provider was disconnected before the reload began.
    if (!alive) {
        co_return true;
    }
    setState(state().copyWith(false));
    co_return true;
}

// Sets the same third flag that `disconnect` sets at its start to drop the old error, and passes
// no loading value.
void ApiDisconnectNotifier::clearError() {
    setState(state().copyWith(std::nullopt, std::nullopt, true));
}

// Two providers with separate state, so a disconnect in one does not show as loading or failed in
// the other.
const NotifierProvider<ApiDisconnectNotifier> apiDisconnectProvider({.name = "apiDisconnect",
                                                                     .autoDispose = true});
const NotifierProvider<ApiIndividualDisconnectNotifier>
    apiIndividualDisconnectProvider({.name = "apiIndividualDisconnect", .autoDispose = true});
