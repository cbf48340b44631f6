#pragma once

#include "core/socket/check/socket_check_port.h"

#include <memory>

class MemberRepository;

// The roster check coordinator's side of the member feature: the stored cursor, the
// "client-member-list-select-check" whisper and the roster's HTTP recheck.
class MemberCheckPortImpl final : public SocketCheckPort {
public:
    explicit MemberCheckPortImpl(std::shared_ptr<MemberRepository> repository);

    QCoro::Task<std::optional<QString>> cachedSince(QString companyId, QString listKind) override;
    QCoro::Task<Result<bool>> sendCheck(QString since, QString companyId, QString userId) override;
    // Only a roster someone holds is rechecked; none is created for a check.
    void recheck(ProviderContainer& container) override;

private:
    std::shared_ptr<MemberRepository> repository_;
};
