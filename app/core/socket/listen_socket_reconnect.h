#pragma once

#include "core/socket/reverb_stream_subscription.h"

#include <functional>

class ReverbService;

// Runs `callback` after each reconnect of `service` (the first connection seen by this
// listener is not a reconnect), at most once per 5 s; events closer together are dropped.
// A listener made while the socket is down treats the next connection as the first.
ReverbStreamSubscription listenSocketReconnect(ReverbService& service,
                                               std::function<void()> callback);
