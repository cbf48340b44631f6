#pragma once

#include "util/faultwick_logger.h"
#include "ws/ws_recorder.h"

#include <memory>

namespace faultwick {

class ErrorReportOptions;
class WsRepository;

// The library's WsRecorder: prunes only while the library is enabled (there is no WebSocket
// capture switch) and logs a failed prune ("ws.prune.fail") under "faultwick.ws.recorder".
class DriftWsRecorder final : public WsRecorder {
public:
    DriftWsRecorder(std::shared_ptr<const ErrorReportOptions> options,
                    std::shared_ptr<WsRepository> repository);

    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                         int maxConnections) override;

private:
    std::shared_ptr<const ErrorReportOptions> options_;
    std::shared_ptr<WsRepository> repository_;
    FaultwickLogger logger_{QStringLiteral("ws.recorder")};
};

} // namespace faultwick
