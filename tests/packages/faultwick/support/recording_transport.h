#pragma once

#include "transport/report_transport.h"

#include <QList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class VirtualTimeSource;

namespace faultwick::test {

// A transport that keeps what it is handed. By default it answers at once with the event's
// id; it can instead answer none, throw, or wait on virtual time before answering.
class RecordingTransport final : public ReportTransport {
public:
    struct Sent {
        ReportEvent event;
        std::optional<std::chrono::milliseconds> window;
    };

    QCoro::Task<std::optional<ReportId>>
    sendEvent(ReportEvent event, std::optional<std::chrono::milliseconds> window) override;

    const QList<Sent>& sent() const { return sent_; }
    const ReportEvent& lastEvent() const { return sent_.last().event; }

    // Answer none, as when storing failed.
    bool failToStore = false;
    // Throw this text from sendEvent.
    std::optional<QString> throwText;
    // Wait this long on `timeSource` before answering (the event is recorded at once).
    VirtualTimeSource* timeSource = nullptr;
    std::int64_t delayMs = 0;
    // Called with each event as it arrives, before any wait.
    std::function<void(const ReportEvent&)> onSend;

private:
    QList<Sent> sent_;
};

} // namespace faultwick::test
