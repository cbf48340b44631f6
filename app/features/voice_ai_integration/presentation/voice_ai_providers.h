#pragma once

#include "features/voice_ai_integration/presentation/providers/voice_api_disconnect_notifier.h"
#include "features/voice_ai_integration/presentation/providers/voice_providers_notifier.h"
#include "features/voice_ai_integration/presentation/voice_ai_states.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class VoiceAiService;

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<VoiceAiService>> voiceAiServiceProvider;
extern const NotifierProvider<VoiceProvidersNotifier> voiceProvidersProvider;
// The provider key whose key is being tested; one mark for all tests.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> voiceLoadingProviderIdProvider;
// Raised when a key was saved; the connect sheet lowers it and closes.
extern const NotifierProvider<ValueNotifier<bool>> voiceKeySavedProvider;
extern const NotifierProvider<VoiceApiDisconnectNotifier> voiceApiDisconnectProvider;
