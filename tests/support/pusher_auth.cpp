/*
 * Computes the hex HMAC-SHA256 signature for a channel subscription and joins it to the app key.
 */
#include "pusher_auth.h"

#include <QMessageAuthenticationCode>

QString PusherAuth::signature(const QString& secret, const QString& socketId,
                              const QString& channel, const QString& channelData) {
    // Socket 1.2 on private-a signs "1.2:private-a". Empty channel data adds no trailing colon,
    // which would change the signature.
    QString message = socketId + u':' + channel;
    if (!channelData.isEmpty()) {
        message += u':' + channelData;
    }
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message.toUtf8(), secret.toUtf8(),
                                                                QCryptographicHash::Sha256)
                                   .toHex());
}

QString PusherAuth::token(const QString& key, const QString& secret, const QString& socketId,
                          const QString& channel, const QString& channelData) {
    // The key is sent in clear; the secret only enters the HMAC.
    return key + u':' + signature(secret, socketId, channel, channelData);
}
