/*
 * Declares the sender of active-now whispers, which shares the socket service with its other
 * owners. The failure texts are public constants, so a caller can tell a missing user, a missing
 * peer and an unsent whisper apart by message.
 */
#pragma once

#include "features/conversation/domain/repositories/active_now_repository.h"

#include <memory>

class ReverbService;

class ActiveNowRepositoryImpl final : public ActiveNowRepository {
public:
    static constexpr char noUser[] = "Active-now check not sent — no user id";
    static constexpr char noPeer[] = "Active-now check not sent — no peer id";
    static constexpr char notSent[] = "Active-now check not sent — socket unavailable";

    // `socket` null: nothing is ever sent.
    explicit ActiveNowRepositoryImpl(std::shared_ptr<ReverbService> socket);

    QCoro::Task<Result<bool>> sendActiveNowCheck(QString peerUserId,
                                                 std::optional<QString> userId) override;

private:
    std::shared_ptr<ReverbService> socket_;
};
