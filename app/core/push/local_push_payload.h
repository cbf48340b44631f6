#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The push payload of a plain new message, built from a conversation as the user channel
// announces it (its `latest_message`: sender, text, id). Nothing when there is nothing
// to tell the user: no latest message, one of the user's own, a system line, a message
// already seen, or one older than `notBefore` (a change to an old conversation). A
// conversation carries no muted flag, and the notification settings choose only the
// sound. The payload's `id` is the message's, so the same message announced twice (a
// seen receipt, a rename) passes the duplicate filter once.
std::optional<QJsonObject> messagePushPayload(const QJsonObject& conversation,
                                              const QString& viewerId, const QDateTime& notBefore);

// The call pushes of a call that rings here, with what a server's call push carries: the
// ring ("incoming_call") and its end ("call_ended": answered, declined, gone). Both name
// the call by `callId`, so the end withdraws the notification of the ring; their own ids
// differ, so the duplicate filter never takes the end for the ring.
QJsonObject incomingCallPushPayload(const QString& callId, const QString& callerName);
QJsonObject callEndedPushPayload(const QString& callId);
