#pragma once

#include <cstdint>

class Ref;

// Keeps an auto-dispose provider alive for at least `durationMs` after the call
// (made in its build); afterwards it disposes as usual once no one listens.
void keepAliveFor(Ref& ref, std::int64_t durationMs = 30'000);
