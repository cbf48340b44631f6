#pragma once

#include <QString>

// Names of the realtime channels.
class SocketChannels {
public:
    // "private-App.Models.User.<userId>": the signed-in user's own channel.
    static QString privateUser(const QString& userId);
    // "presence-chat.<slug>": who is in a conversation.
    static QString presenceChat(const QString& slug);
    // "private-meeting-minute.<id>".
    static QString meetingMinute(const QString& meetingMinuteId);
    // "private-deposit.<companyId>".
    static QString deposit(const QString& companyId);

    static bool isPrivate(const QString& channel);
    static bool isPresence(const QString& channel);
    // Private and presence channels need an authorisation signature.
    static bool needsAuth(const QString& channel) {
        return isPrivate(channel) || isPresence(channel);
    }
};
