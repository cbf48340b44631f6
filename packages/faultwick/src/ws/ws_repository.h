#pragma once

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace faultwick {

class WsService;

// The WebSocket capture store's entry for the recorder: forwards to the service; its
// failures pass through unchanged.
class WsRepository {
public:
    explicit WsRepository(std::shared_ptr<WsService> service);

    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxConnections);

private:
    std::shared_ptr<WsService> service_;
};

} // namespace faultwick
