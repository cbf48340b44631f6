#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_check_result.h"

#include <QList>
#include <QString>

#include <optional>

// `tail`: the list ends at the newest message; `jumped`: a window of server pages around a
// target message.
enum class ChatMode { tail, jumped };
enum class MessageSyncStatus { idle, syncing, failed };

// One conversation's message list as its notifier holds it. The defaults are the state a
// new notifier starts with.
struct MessageState {
    // Oldest first; optimistic and failed sends ("temp_" ids) included.
    QList<ChatMessage> messages;
    bool isLoading = false;
    bool isSilentRefreshing = false;
    bool isEditing = false;
    bool isForwarding = false;
    std::optional<QString> error;
    bool hasMore = true;
    // The next server page a plain load would fetch; page 1 is the newest.
    int currentPage = 1;
    std::optional<LastSeen> lastSeen;
    ChatMode mode = ChatMode::tail;
    int windowNewestPage = 0;
    int windowOldestPage = 0;
    bool canPageNewer = false;
    bool canPageOlder = false;
    int newWhileJumpedCount = 0;
    std::optional<int> seededUnreadCount;
    bool deltaSyncFailed = false;
    MessageSyncStatus syncStatus = MessageSyncStatus::idle;
    bool anchoredAtUnread = false;
    std::optional<LastSeen> anchorMarker;
};
