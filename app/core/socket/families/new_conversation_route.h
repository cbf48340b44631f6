#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/families/conversation_frame.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// Where a conversation of a socket frame goes.

// The list a conversation belongs to: "feed" is a report; "none" is the client list when
// members of other companies may join, else a chat; anything else has no list.
std::optional<ConversationListType> resolveConversationListType(const ConversationFrame& frame);

// The key of a conversation list: the client list always has the empty company id; chat
// and report lists need a company (nothing without one).
std::optional<ConversationListKey>
conversationListKeyOrNull(const std::optional<QString>& companyId, ConversationListType type);

// Insert the conversation into that list.
struct InsertIntoList {
    ConversationListKey key;
    ConversationFrame conversation;
};
// Not for any list shown here; the reason is only logged.
struct SkipConversationFrame {
    QString reason;
};
// The frame lacks what is needed to place it: the loaded lists refetch instead.
struct RefetchAfterSlimFrame {};

using NewConversationRoute =
    std::variant<InsertIntoList, SkipConversationFrame, RefetchAfterSlimFrame>;

// Routes a NewConversation frame (already unwrapped). External conversations land in the
// client list whatever company is current; all others only in the current company's lists.
// Throws PayloadFormatError when the frame must be placed but does not parse.
NewConversationRoute resolveNewConversationRoute(const std::optional<QString>& currentCompanyId,
                                                 const QJsonObject& frame, const QDateTime& now);

// Whether a list event about the open chat should make it refetch its messages. Its own
// NewMessage events already deliver them while its presence channel is confirmed, so then
// at most one refresh per 60 s and none when the latest message is known; while the
// channel is not confirmed at most one per 3 s. Times are monotonic milliseconds.
bool shouldBumpOpenChatRefresh(bool channelConfirmed, std::optional<std::int64_t> lastRefreshMs,
                               bool latestMessageKnown, std::int64_t nowMs);

inline constexpr std::int64_t kOpenChatRefreshConfirmedMs = 60000;
inline constexpr std::int64_t kOpenChatRefreshUnconfirmedMs = 3000;
