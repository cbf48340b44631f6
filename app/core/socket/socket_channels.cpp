/*
 * Builds channel names by joining a fixed prefix to an id or slug, and classifies a name by that
 * prefix alone.
 */
#include "core/socket/socket_channels.h"

QString SocketChannels::privateUser(const QString& userId) {
    return QStringLiteral("private-App.Models.User.") + userId;
}

QString SocketChannels::presenceChat(const QString& slug) {
    return QStringLiteral("presence-chat.") + slug;
}

QString SocketChannels::meetingMinute(const QString& meetingMinuteId) {
    return QStringLiteral("private-meeting-minute.") + meetingMinuteId;
}

QString SocketChannels::deposit(const QString& companyId) {
    return QStringLiteral("private-deposit.") + companyId;
}

// The hyphen is part of the match and case counts: "private-deposit.7" passes, "private" and
// "Private-deposit.7" do not.
bool SocketChannels::isPrivate(const QString& channel) {
    return channel.startsWith(QLatin1String("private-"));
}

bool SocketChannels::isPresence(const QString& channel) {
    return channel.startsWith(QLatin1String("presence-"));
}
