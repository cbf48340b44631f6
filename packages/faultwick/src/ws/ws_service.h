#pragma once

#include <QCoroTask>

#include <chrono>

namespace faultwick {

// The SQL work on the WebSocket capture tables (ws_connections, ws_frames).
class WsService {
public:
    virtual ~WsService() = default;

    // Deletes connections opened before now - `maxAge`, then all but the `maxConnections`
    // most recently opened; their frames go by cascade. Both or neither take effect.
    virtual QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                 int maxConnections) = 0;
};

} // namespace faultwick
