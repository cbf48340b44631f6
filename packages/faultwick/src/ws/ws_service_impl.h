#pragma once

#include "util/faultwick_logger.h"
#include "ws/ws_service.h"

#include <memory>

class TimeSource;

namespace faultwick {

class AppDatabase;

// The library's WsService over its own database. A failed prune is rolled back and passed
// on without a log line; a successful one logs "ws.prune.ok" under "faultwick.ws.service".
class WsServiceImpl final : public WsService {
public:
    // The database is shared with the rest of the library; `timeSource` must outlive this.
    WsServiceImpl(std::shared_ptr<AppDatabase> database, const TimeSource& timeSource);

    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                         int maxConnections) override;

private:
    std::shared_ptr<AppDatabase> database_;
    const TimeSource& timeSource_;
    FaultwickLogger logger_{QStringLiteral("ws.service")};
};

} // namespace faultwick
