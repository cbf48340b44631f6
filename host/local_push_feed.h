#pragma once

#include "framework/channels/encodable_value.h"

#include <QtGlobal>

#include <functional>

// What the application forwards from its realtime connection on
// "com.velmora.local_push", on its way to the live local push client. One sink
// at a time: the client of the latest registration. UI thread only.
class LocalPushFeed {
public:
    using Sink = std::function<void(const EncodableMap& payload)>;

    // The new sink replaces any other; the ticket detaches exactly this one.
    quint64 attach(Sink sink);
    void detach(quint64 ticket);
    // False when no client listens; the payload is then dropped.
    bool deliver(const EncodableMap& payload) const;

private:
    Sink sink_;
    quint64 ticket_ = 0;
};
