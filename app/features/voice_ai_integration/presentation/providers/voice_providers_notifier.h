#pragma once

#include "features/voice_ai_integration/presentation/voice_ai_states.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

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
