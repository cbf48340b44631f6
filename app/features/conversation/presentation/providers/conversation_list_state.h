#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QList>
#include <QString>

#include <optional>

// What a list type sends and keeps: the `ai_action` filter and the external flag of its list
// and sync requests. The report list sends 0, as the check coordinator does for it.
bool conversationListTypeIsExternal(ConversationListType type);
// Whether a conversation belongs in a list of that type: not filed in a collection, not
// archived, a feed exactly for the report list, and for chat and client the matching
// external flag (the report list takes feeds whatever their flag).
bool conversationListTypeAccepts(ConversationListType type, const Conversation& conversation);

// One conversation list as the pages show it. No operator== on purpose: a repaint that
// changes nothing keeps the state object, decided by the notifier, not by a deep compare on
// every write.
struct ConversationListState {
    QList<Conversation> conversations; // newest updatedAt first
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    int currentPage = 1;
    std::optional<QString> error; // only while no row is shown
    bool isAcceptingInvitation = false;
    bool isDecliningInvitation = false;
    bool hasFetched = false;
};

// What createConversation answers: the new slug, or the text to show; neither when the
// reply cannot be read.
struct CreateConversationOutcome {
    std::optional<QString> error;
    std::optional<QString> slug;
};
