#pragma once

#include "core/socket/check/socket_check_coordinator.h"

// The core-memory lists' check coordinator: it sends the newer of the "feed" and "pending"
// cursors and falls back to HTTP without a current company.
class CoreMemorySocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    CoreMemorySocketCheckCoordinator(Ref& ref, std::shared_ptr<SocketCheckPort> port);

    // The later of the two parsable cursors ("pending" on a tie), the one that parses, or
    // nothing.
    static std::optional<QString> newerCursor(const std::optional<QString>& feed,
                                              const std::optional<QString>& pending);

protected:
    QCoro::Task<std::optional<QString>> readCursor(QString companyId) override;
};
