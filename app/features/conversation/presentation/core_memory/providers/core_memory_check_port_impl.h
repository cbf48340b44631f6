#pragma once

#include "core/socket/check/socket_check_port.h"

#include <memory>

class CoreMemoryRepository;

// The core memory check coordinator's port: the lists' cursors and the check whisper
// through the repository, the HTTP recheck on each list that exists.
class CoreMemoryCheckPortImpl final : public SocketCheckPort {
public:
    explicit CoreMemoryCheckPortImpl(std::shared_ptr<CoreMemoryRepository> repository);

    QCoro::Task<std::optional<QString>> cachedSince(QString companyId, QString listKind) override;
    QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId, QString userId) override;
    void recheck(ProviderContainer& container) override;

private:
    std::shared_ptr<CoreMemoryRepository> repository_;
};
