#pragma once

#include "framework/state/provider.h"

#include <QJsonObject>

#include <functional>
#include <variant>

// Where the call pushes of a ring go: the local push relay (and from there the push
// handling, which shows or withdraws the desktop's "Incoming call"). Tests record them.
using IncomingCallPushSink = std::function<void(const QJsonObject& payload)>;
extern const Provider<IncomingCallPushSink> incomingCallPushSinkProvider;

// Follows the call ringing here: when a call starts to ring, its "incoming_call" push;
// when that ring stops (answered, declined, hung up by the caller, timed out), its
// "call_ended" push. Outgoing calls and the own leg of a dial never ring here. Its value is
// nothing; the main layout keeps it alive.
extern const Provider<std::monostate> incomingCallPushProvider;
