/*
 * Wires up the PBX screens' data. For the server config, the uploaded sounds and the call numbers,
 * a datasource on the shared API service feeds a repository, which in turn feeds a notifier. The
 * build() of such a notifier watches its repository provider, awaits one request and returns the
 * value, or lets a failure out as an exception. The sound list can also be changed in place after
 * a server change, without a second request. The preview player and the setup flow are registered
 * here too.
 */
#include "features/api_integration/presentation/providers/api_integration_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/audio/loading_audio_gateway.h"
#include "features/api_integration/data/datasources/call_number_remote_datasource.h"
#include "features/api_integration/data/datasources/call_sound_remote_datasource.h"
#include "features/api_integration/data/datasources/wazo_config_remote_datasource.h"
#include "features/api_integration/data/repositories/call_number_repository_impl.h"
#include "features/api_integration/data/repositories/call_sound_repository_impl.h"
#include "features/api_integration/data/repositories/wazo_config_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<WazoConfigRemoteDatasource>> wazoConfigDatasourceProvider(
    [](Ref&) {
        // The return value is not used: the call stands here for its effect, ahead of the first
        // use of the API service. The other two datasource providers keep the same order.
        Env::defaultUrl();
        return std::make_shared<WazoConfigRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "wazoConfigDatasource"});

// The declared return type converts the implementation pointer to the interface, so readers of
// this provider depend on the interface alone.
const Provider<std::shared_ptr<WazoConfigRepository>> wazoConfigRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<WazoConfigRepository> {
        return std::make_shared<WazoConfigRepositoryImpl>(ref.watch(wazoConfigDatasourceProvider));
    },
    {.name = "wazoConfigRepository"});

// With autoDispose the notifier need not exist at a given moment, which is why CloudPbxNotifier
// asks container.exists() before it passes on a new config.
const AsyncNotifierProvider<WazoConfigNotifier> wazoConfigProvider({.name = "wazoConfig",
                                                                    .autoDispose = true});

const Provider<std::shared_ptr<CallSoundRemoteDatasource>> callSoundDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<CallSoundRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "callSoundDatasource"});

const Provider<std::shared_ptr<CallSoundRepository>> callSoundRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CallSoundRepository> {
        return std::make_shared<CallSoundRepositoryImpl>(ref.watch(callSoundDatasourceProvider));
    },
    {.name = "callSoundRepository"});

const AsyncNotifierProvider<CallSoundsNotifier> callSoundsProvider({.name = "callSounds",
                                                                    .autoDispose = true});

const Provider<std::shared_ptr<CallNumberRemoteDatasource>> callNumberDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<CallNumberRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "callNumberDatasource"});

const Provider<std::shared_ptr<CallNumberRepository>> callNumberRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CallNumberRepository> {
        return std::make_shared<CallNumberRepositoryImpl>(ref.watch(callNumberDatasourceProvider));
    },
    {.name = "callNumberRepository"});

const AsyncNotifierProvider<IvrFlowNotifier> ivrFlowProvider({.name = "ivrFlow",
                                                              .autoDispose = true});

const Provider<PbxAudioGatewayFactory> pbxAudioGatewayFactoryProvider(
    [](Ref&) -> PbxAudioGatewayFactory {
        // Hands out a function rather than a player: each call makes a new gateway, owned by
        // whoever holds the returned pointer.
        return [] { return std::make_shared<LoadingAudioGateway>(); };
    },
    {.name = "pbxAudioGatewayFactory"});

const NotifierProvider<PbxAudioPlaybackNotifier>
    pbxAudioPlaybackProvider({.name = "pbxAudioPlayback", .autoDispose = true});

// Unlike the other notifiers this one has no autoDispose, so the setup step, the picked files and
// a running upload are not dropped along with a screen.
const NotifierProvider<CloudPbxNotifier> cloudPbxProvider({.name = "cloudPbx"});

QCoro::Task<std::optional<WazoConfig>> WazoConfigNotifier::build(Ref& ref) {
    const std::shared_ptr<WazoConfigRepository> repository =
        ref.watch(wazoConfigRepositoryProvider);
    QCoro::Task<Result<std::optional<WazoConfig>>> request = repository->getConfig();
    const Result<std::optional<WazoConfig>> result = co_await request;
    // An empty optional in a successful result is a valid answer and is passed on; only a failed
    // result throws.
    co_return result.valueOrThrow();
}

QCoro::Task<QList<CallSound>> CallSoundsNotifier::build(Ref& ref) {
    const std::shared_ptr<CallSoundRepository> repository = ref.watch(callSoundRepositoryProvider);
    QCoro::Task<Result<QList<CallSound>>> request = repository->getSounds();
    const Result<QList<CallSound>> result = co_await request;
    co_return result.valueOrThrow();
}

bool CallSoundsNotifier::isLoaded() const {
    // A state can hold a value and still be reloading or in error, so all three are checked before
    // the list is edited.
    return state().hasValue() && !state().isLoading() && !state().hasError();
}

void CallSoundsNotifier::add(const CallSound& sound) {
    if (!isLoaded()) {
        return;
    }
    // Edits a copy and publishes it through setData(), so the state changes in one step.
    QList<CallSound> next = state().value();
    next.append(sound);
    setData(std::move(next));
}

void CallSoundsNotifier::remove(const QString& name) {
    if (!isLoaded()) {
        return;
    }
    QList<CallSound> next = state().value();
    // Drops every entry with this name. A name that is not in the list leaves it as it was, and
    // the list is published again all the same.
    next.removeIf([&name](const CallSound& sound) { return sound.name == name; });
    setData(std::move(next));
}
