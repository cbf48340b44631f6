#pragma once

#include "framework/state/provider.h"

#include <memory>

class CallMediaEngine;
class SipPhone;

// The media engine the phone's calls run on; none where no engine is built in, and then
// every call fails with a log line.
extern const Provider<std::shared_ptr<CallMediaEngine>> callMediaEngineProvider;

// The container's one phone: created on first read, stopped when the container goes.
extern const Provider<std::shared_ptr<SipPhone>> sipPhoneServiceProvider;
