/*
 * Holds one replaceable sink and a rising ticket number that tells the current owner from earlier
 * ones.
 */
#include "local_push_feed.h"

quint64 LocalPushFeed::attach(Sink sink) {
    sink_ = std::move(sink);
    return ++ticket_;
}

void LocalPushFeed::detach(quint64 ticket) {
    // If A attached with ticket 1 and B with 2, A's late detach(1) changes nothing and B keeps
    // receiving.
    if (ticket == ticket_) {
        sink_ = {};
    }
}

bool LocalPushFeed::deliver(const EncodableMap& payload) const {
    if (!sink_) {
        return false;
    }
    sink_(payload);
    return true;
}
