#pragma once

#include "channels_export.h"
#include "encodable_value.h"
#include "messenger_handle.h"

#include <atomic>
#include <memory>

struct EventStreamState;

// Where a stream handler puts its events. Usable from any thread; events
// reach the listener on the UI thread in the order each thread sent them.
// After endOfStream(), or once the listener cancels or listens again, the
// sink goes quiet and further calls are dropped.
class CHANNELS_EXPORT EventSink {
public:
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    void success(const EncodableValue& event = {});
    void error(const QString& code, const QString& message = {},
               const EncodableValue& details = {});
    void endOfStream();

private:
    friend class EventChannelEndpoint;

    EventSink(MessengerHandle messenger, QString channel, std::shared_ptr<EventStreamState> stream);
    void send(QByteArray message, bool last);

    MessengerHandle messenger_;
    QString channel_;
    std::shared_ptr<EventStreamState> stream_;
    std::atomic<bool> ended_{false};
};
