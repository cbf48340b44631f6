#pragma once

#include "core/socket/check/socket_check_result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// Readers of the replies to the check whispers ("client-<list>-check"). Each takes the
// reply object and reads its `data` object when there is one. Absent and null fields take
// the defaults (no time, reset false, no verdict).

// A whisper's own copy comes back on the channel as well; only a reply carries
// "need_to_sync" or "latest_updated_at".
bool hasCheckGateFields(const QJsonObject& reply);

// Notes, meeting minutes, members, core memories, collections, mentionable users and
// keywords: a field of the wrong type throws PayloadFormatError.
SocketCheckResult readCheckReply(const QJsonObject& reply);
// Conversation lists: as readCheckReply, except that a `latest_updated_at` that is not a
// text counts as absent.
SocketCheckResult readConversationCheckReply(const QJsonObject& reply);
// Pinned messages: never throws; a value of another type is ignored.
SocketCheckResult readPinnedCheckReply(const QJsonObject& reply);

// The newest message the user has seen.
struct LastSeen {
    QString messageId;
    QDateTime messageTime;
    bool operator==(const LastSeen&) const = default;
};

// A message-check reply: the common fields and the user's last seen message.
struct MessageCheckResult {
    SocketCheckResult check;
    // The reply carried "last_seen", even without a usable value.
    bool lastSeenPresent = false;
    std::optional<LastSeen> lastSeen;
    bool operator==(const MessageCheckResult&) const = default;
};
MessageCheckResult readMessageCheckReply(const QJsonObject& reply);

// "true", "false" or "null", as the result log lines print the flags.
QString checkFlagText(const std::optional<bool>& flag);
QString checkFlagText(bool flag);
