#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The push payload of a plain new message, built from a conversation as the user channel
// announces it (its `latest_message`: sender, text, id). Nothing when there is nothing
// to tell the user: no latest message, one of the user's own, a system line, a message
// already seen, one older than `notBefore` (a change to an old conversation), or a
// muted conversation. The payload's `id` is the message's, so the same message
// announced twice (a seen receipt, a rename) passes the duplicate filter once.
std::optional<QJsonObject> messagePushPayload(const QJsonObject& conversation,
                                              const QString& viewerId, const QDateTime& notBefore);
