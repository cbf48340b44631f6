/*
 * Declares the providers through which the PBX screens reach the server config, the sounds, the
 * call numbers, the preview player and the setup flow. The three server subjects have a chain of
 * datasource, repository and notifier each, where a link is built from the one before it.
 * Including this header also brings in the notifier classes, while the datasource and repository
 * types stay forward declarations.
 */
#pragma once

#include "features/api_integration/presentation/providers/call_sounds_notifier.h"
#include "features/api_integration/presentation/providers/cloud_pbx_notifier.h"
#include "features/api_integration/presentation/providers/ivr_flow_notifier.h"
#include "features/api_integration/presentation/providers/pbx_audio_playback_notifier.h"
#include "features/api_integration/presentation/providers/wazo_config_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <functional>
#include <memory>

// A shared_ptr to an incomplete type may be declared, so the names suffice here. Code that calls a
// repository has to include that repository's own header.
class AudioGateway;
class CallNumberRemoteDatasource;
class CallNumberRepository;
class CallSoundRemoteDatasource;
class CallSoundRepository;
class WazoConfigRemoteDatasource;
class WazoConfigRepository;

// The data sources need the DEFAULT_URL build setting; they and the repositories live as
// long as the container.
extern const Provider<std::shared_ptr<WazoConfigRemoteDatasource>> wazoConfigDatasourceProvider;
// A const object at namespace scope has internal linkage unless an extern declaration comes first,
// so the .cpp has to include this header for its definitions to be shared.
extern const Provider<std::shared_ptr<WazoConfigRepository>> wazoConfigRepositoryProvider;
extern const AsyncNotifierProvider<WazoConfigNotifier> wazoConfigProvider;

extern const Provider<std::shared_ptr<CallSoundRemoteDatasource>> callSoundDatasourceProvider;
extern const Provider<std::shared_ptr<CallSoundRepository>> callSoundRepositoryProvider;
extern const AsyncNotifierProvider<CallSoundsNotifier> callSoundsProvider;

extern const Provider<std::shared_ptr<CallNumberRemoteDatasource>> callNumberDatasourceProvider;
extern const Provider<std::shared_ptr<CallNumberRepository>> callNumberRepositoryProvider;
extern const AsyncNotifierProvider<IvrFlowNotifier> ivrFlowProvider;

// Makes the preview player; by default one that loads the media plug-in on its first use.
using PbxAudioGatewayFactory = std::function<std::shared_ptr<AudioGateway>()>;
extern const Provider<PbxAudioGatewayFactory> pbxAudioGatewayFactoryProvider;
extern const NotifierProvider<PbxAudioPlaybackNotifier> pbxAudioPlaybackProvider;

extern const NotifierProvider<CloudPbxNotifier> cloudPbxProvider;
