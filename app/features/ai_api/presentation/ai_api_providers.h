#pragma once

#include "features/ai_api/domain/entities/ai_behavior_option.h"
#include "features/ai_api/domain/entities/bot_behavior.h"
#include "features/ai_api/presentation/ai_providers_notifier.h"
#include "features/ai_api/presentation/api_disconnect_state.h"
#include "features/ai_api/presentation/providers/ai_behavior_models_notifier.h"
#include "features/ai_api/presentation/providers/ai_behavior_options_notifier.h"
#include "features/ai_api/presentation/providers/ai_configs_loading_notifier.h"
#include "features/ai_api/presentation/providers/api_disconnect_notifier.h"
#include "features/ai_api/presentation/providers/bot_behavior_options_notifier.h"
#include "features/ai_api/presentation/providers/bot_behavior_response_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class AiApiService;

// One client for the container's life. Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<AiApiService>> aiApiServiceProvider;

extern const AsyncNotifierProvider<AiBehaviorOptionsNotifier> aiBehaviorOptionsProvider;

extern const AsyncNotifierProviderFamily<AiBehaviorModelsNotifier, QString>
    aiBehaviorModelsProvider;

extern const AsyncNotifierProvider<BotBehaviorResponseNotifier> botBehaviorResponseProvider;

extern const AsyncNotifierProvider<BotBehaviorOptionsNotifier> botBehaviorOptionsProvider;
extern const Provider<AsyncValue<std::optional<BotBehavior>>> botBehaviorProvider;

// The current company's AI key mode ("company", "individual"; empty without a company or a
// mode). Read from the session itself: a company record with the same id but another mode
// compares equal and would not reach watchers of the current company.
extern const Provider<QString> aiKeyModeProvider;

// The provider list and its key state (see AiProvidersNotifier), kept for the session.
extern const NotifierProvider<AiProvidersNotifier> aiProvidersProvider;

extern const NotifierProvider<AiConfigsLoadingNotifier> aiConfigsLoadingProvider;
// The message of the last failed load, cleared when a load starts.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> aiConfigsErrorProvider;
// The provider key whose key is being tested; one mark for all tests.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> aiApiLoadingProviderIdProvider;
// Set when a key was saved; the connect sheet resets it.
extern const NotifierProvider<ValueNotifier<bool>> apiKeySavedProvider;
// The provider tile open in the connect sheet; it outlives the sheet.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> expandedProviderIdProvider;

extern const NotifierProvider<ApiDisconnectNotifier> apiDisconnectProvider;
extern const NotifierProvider<ApiIndividualDisconnectNotifier> apiIndividualDisconnectProvider;
