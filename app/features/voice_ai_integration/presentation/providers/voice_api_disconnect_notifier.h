#pragma once

#include "features/voice_ai_integration/presentation/voice_ai_states.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

// Removing a stored voice key; each opening of the sheet starts fresh.
class VoiceApiDisconnectNotifier : public Notifier<VoiceApiDisconnectState> {
public:
    // True once the configuration is removed and the list reloaded.
    QCoro::Task<bool> disconnect(QString id);
    void clearError();

protected:
    VoiceApiDisconnectState build(Ref&) override { return {}; }
};
