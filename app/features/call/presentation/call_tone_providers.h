#pragma once

#include "framework/state/provider.h"

#include <memory>
#include <variant>

class CallTonePlayer;

// The tone player, on an audio player of its own; disposed with the container.
extern const Provider<std::shared_ptr<CallTonePlayer>> callTonePlayerProvider;

// Plays the ringtone while a call rings here and the ringback while a dial is `calling`;
// stops otherwise. Its value is nothing; the main layout keeps it alive.
extern const Provider<std::monostate> callToneProvider;
