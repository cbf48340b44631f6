#pragma once

#include "framework/state/provider.h"

#include <memory>

class CallMediaEngine;
class SipPhone;

// The media engine the phone's calls run on: the GStreamer plug-in, loaded with the first call's
// media. When it cannot load, that is logged once and every call fails with the reason.
extern const Provider<std::shared_ptr<CallMediaEngine>> callMediaEngineProvider;

// The container's one phone: created on first read, stopped when the container goes.
extern const Provider<std::shared_ptr<SipPhone>> sipPhoneServiceProvider;
