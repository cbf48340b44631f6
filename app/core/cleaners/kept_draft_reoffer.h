#pragma once

#include "framework/state/provider.h"

#include <functional>

// Offers the kept transcript draft again once the user chose to keep it over a logout;
// nothing waits for the offer. Defined by the meeting minutes, which own the draft, so that
// the logout confirmation needs no feature of its own.
using KeptDraftReoffer = std::function<void()>;
extern const Provider<KeptDraftReoffer> keptDraftReofferProvider;
