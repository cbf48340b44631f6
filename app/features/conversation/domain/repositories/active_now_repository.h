#pragma once

#include "core/types/result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// Asks, by a whisper on the signed-in user's channel, whether a chat peer is active now.
class ActiveNowRepository {
public:
    virtual ~ActiveNowRepository() = default;

    // Success(true) when the whisper went out; the answer arrives on the socket.
    virtual QCoro::Task<Result<bool>> sendActiveNowCheck(QString peerUserId,
                                                         std::optional<QString> userId) = 0;
};
