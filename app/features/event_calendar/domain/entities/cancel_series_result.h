#pragma once

#include <QString>

// What the server did when a series was cancelled.
struct CancelSeriesResult {
    // The id of the series' first event.
    QString rootEventId;
    int cancelledCount = 0;

    bool operator==(const CancelSeriesResult&) const = default;
};
