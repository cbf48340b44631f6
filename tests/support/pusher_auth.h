#pragma once

#include <QString>

// Channel authorisation of the Pusher protocol: HMAC-SHA256 with the app secret over
// "socket_id:channel_name" (plus ":channel_data" for presence channels).
class PusherAuth {
public:
    static QString signature(const QString& secret, const QString& socketId, const QString& channel,
                             const QString& channelData = {});
    // "<app key>:<hex signature>", the `auth` value a client sends when subscribing.
    static QString token(const QString& key, const QString& secret, const QString& socketId,
                         const QString& channel, const QString& channelData = {});

    static bool isPrivate(const QString& channel) { return channel.startsWith(u"private-"); }
    static bool isPresence(const QString& channel) { return channel.startsWith(u"presence-"); }
    static bool needsAuth(const QString& channel) {
        return isPrivate(channel) || isPresence(channel);
    }
};
