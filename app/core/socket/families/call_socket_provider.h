#pragma once

#include "core/socket/families/socket_family.h"

#include <QJsonValue>

class ProviderContainer;

// The handler of the call family: calls announced, and ended, by the server.
class CallSocketHandlers {
public:
    explicit CallSocketHandlers(ProviderContainer& container);

    // "incoming_call" replaces the incoming-call signal; "call_ended" clears it when it is
    // the same call; any other type changes nothing.
    void onCallSignal(const QJsonValue& payload);

private:
    ProviderContainer& container_;
    FamilyLog log_;
};

// Activated by the main layout only while the current company has the PBX configured;
// keyed by the signed-in user's id.
extern const UserChannelSocketFamily callSocketProvider;
