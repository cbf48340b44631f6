#pragma once

#include "features/voice_ai_integration/presentation/voice_ai_states.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class VoiceAiService;

// The voice services for the session: the server's configurations followed by the app's own
// speech service, whose switch lives only in memory. Keys are never stored on the device.
class VoiceProvidersNotifier : public Notifier<VoiceProvidersState> {
public:
    static constexpr char logName[] = "VoiceProvidersNotifier";

    // Never fails to its caller; a failure keeps the list and publishes its message.
    QCoro::Task<void> loadConfigs();
    // Tests and stores a key; feedback goes to the app's navigator. Nothing while that
    // provider's key is being tested.
    QCoro::Task<void> testAndSaveApiKey(QString provider, QString apiKey);
    void toggleVelmoraTts();

protected:
    VoiceProvidersState build(Ref& ref) override;

private:
    VoiceProvider velmoraTts() const;
};

// Removing a stored voice key; each opening of the sheet starts fresh.
class VoiceApiDisconnectNotifier : public Notifier<VoiceApiDisconnectState> {
public:
    // True once the configuration is removed and the list reloaded.
    QCoro::Task<bool> disconnect(QString id);
    void clearError();

protected:
    VoiceApiDisconnectState build(Ref&) override { return {}; }
};

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<VoiceAiService>> voiceAiServiceProvider;
extern const NotifierProvider<VoiceProvidersNotifier> voiceProvidersProvider;
// The provider key whose key is being tested; one mark for all tests.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> voiceLoadingProviderIdProvider;
// Raised when a key was saved; the connect sheet lowers it and closes.
extern const NotifierProvider<ValueNotifier<bool>> voiceKeySavedProvider;
extern const NotifierProvider<VoiceApiDisconnectNotifier> voiceApiDisconnectProvider;
