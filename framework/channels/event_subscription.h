#pragma once

#include "channels_export.h"

#include <memory>

struct EventListenerState;

// Owns a listener on an EventChannel; cancel() or destruction sends "cancel"
// (once) and stops the callbacks. Used on the UI thread.
class CHANNELS_EXPORT EventSubscription {
public:
    EventSubscription() = default;
    ~EventSubscription();
    EventSubscription(EventSubscription&& other) noexcept = default;
    EventSubscription& operator=(EventSubscription&& other) noexcept;

    void cancel();
    // False once cancelled, ended by the stream, replaced by another listener
    // or when the messenger is gone.
    bool isActive() const;

private:
    friend class EventStream;

    explicit EventSubscription(std::shared_ptr<EventListenerState> state);

    std::shared_ptr<EventListenerState> state_;
};
