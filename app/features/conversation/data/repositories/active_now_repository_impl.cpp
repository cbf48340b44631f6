/*
 * Asks over the socket whether a peer is active, by a whisper on the asking user's own private
 * channel. Both ids are checked first, then the event is sent, and each way out is logged. Success
 * means the socket took the event; the peer's state is not part of this result.
 */
#include "features/conversation/data/repositories/active_now_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"

#include <QJsonObject>

ActiveNowRepositoryImpl::ActiveNowRepositoryImpl(std::shared_ptr<ReverbService> socket)
    : socket_(std::move(socket)) {
}

QCoro::Task<Result<bool>>
ActiveNowRepositoryImpl::sendActiveNowCheck(QString peerUserId, std::optional<QString> userId) {
    if (!userId || userId->isEmpty()) {
        devLog(QStringLiteral("ActiveNowRepository: active-now whisper skipped — no session user"));
        // The text holds a dash outside Latin-1, so it must be decoded as UTF-8.
        co_return Failure{QString::fromUtf8(noUser)};
    }
    if (peerUserId.isEmpty()) {
        devLog(QStringLiteral("ActiveNowRepository: active-now whisper skipped — no peer id"));
        co_return Failure{QString::fromUtf8(noPeer)};
    }
    // A null socket ends the test before the call and takes the same path as a refused send. The
    // channel carries the asker's id, the payload the peer's.
    const bool sent =
        socket_ && socket_->sendClientEvent(SocketChannels::privateUser(*userId),
                                            QJsonObject{{QStringLiteral("user_id"), peerUserId}},
                                            QStringLiteral("client-active-now-check"));
    if (!sent) {
        devLog(QStringLiteral(
            "ActiveNowRepository: active-now whisper not sent — socket unavailable"));
        co_return Failure{QString::fromUtf8(notSent)};
    }
    devLog(QStringLiteral("ActiveNowRepository: active-now whisper sent peer=") + peerUserId);
    co_return Success<bool>{true};
}
