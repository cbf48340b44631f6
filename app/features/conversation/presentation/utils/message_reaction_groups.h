#pragma once

#include "features/conversation/domain/entities/message_reaction.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class ChatMessage;

// A message's reactions reduced to one per user, counted per emoji.
struct MessageReactionGroups {
    // Emoji and its number of users, in the order each emoji first occurs.
    QList<std::pair<QString, int>> emojiCounts;
    QSet<QString> mine; // the viewer's emoji (at most one)
    QString viewerId;

    int countOf(const QString& emoji) const;
    friend bool operator==(const MessageReactionGroups&, const MessageReactionGroups&) = default;
};

struct MessageReactor {
    QString name;
    QString emoji;
    bool isMe = false;
    std::optional<QString> avatar;

    friend bool operator==(const MessageReactor&, const MessageReactor&) = default;
};

// Called for every visible bubble on every repaint, so the result is remembered per
// reactions list: a message whose reactions change carries a new list and misses.
MessageReactionGroups reactionGroupsFor(const QString& viewerId, const ChatMessage& message);
// Who reacted with what, the viewer first, then by name ignoring case.
QList<MessageReactor> reactorsFor(const QString& viewerId, const ChatMessage& message);
