#pragma once

#include "api/hub.h"
#include "client/error_report_client.h"

#include <QList>

#include <functional>
#include <stdexcept>

namespace faultwick::test {

// A client whose answer a test decides: it records each call and can throw or start a
// nested capture through the hub with the marker it was given.
class ScriptedClient final : public ErrorReportClient {
public:
    QCoro::Task<std::optional<ReportId>> captureEvent(ReportEvent event, const Scope&,
                                                      CaptureMarker marker) override {
        events.append(event);
        markers.append(marker);
        if (throwText) {
            throw std::runtime_error(throwText->toStdString());
        }
        if (nestedHub && nestedEvent) {
            ReportEvent nested = *nestedEvent;
            nestedEvent.reset();
            nestedResult = co_await nestedHub->captureEvent(std::move(nested), marker);
            nestedDone = true;
        }
        co_return event.eventId;
    }

    QList<ReportEvent> events;
    QList<CaptureMarker> markers;
    std::optional<QString> throwText;
    Hub* nestedHub = nullptr;
    std::optional<ReportEvent> nestedEvent;
    std::optional<ReportId> nestedResult;
    bool nestedDone = false;
};

} // namespace faultwick::test
