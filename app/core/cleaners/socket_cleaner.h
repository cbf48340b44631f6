#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include <memory>

class ReverbService;

// Ends the session's realtime socket connection for good. Never throws.
class SocketCleaner final : public LocalDataCleaner {
public:
    // A null service (none could be made) leaves nothing to dispose.
    explicit SocketCleaner(std::shared_ptr<ReverbService> service);

    QString name() const override { return QStringLiteral("socket"); }
    QCoro::Task<void> clear() override;

private:
    std::shared_ptr<ReverbService> service_;
};
