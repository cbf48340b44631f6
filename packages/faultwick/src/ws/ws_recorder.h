#pragma once

#include <QCoroTask>

#include <chrono>

namespace faultwick {

// What the library holds of the WebSocket capture. Nothing records connections or frames
// yet; the store is kept within its retention limits. Never fails towards the caller.
class WsRecorder {
public:
    virtual ~WsRecorder() = default;

    virtual QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                 int maxConnections) = 0;
};

} // namespace faultwick
