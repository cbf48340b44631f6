#pragma once

// What a conversation's content may be used for; all false for a confidential
// conversation.
struct ConversationPermissionPolicy {
    bool allowsCopy = false;
    bool allowsForward = false;
    bool allowsScreenCapture = false;
    bool allowsDownload = false;

    bool operator==(const ConversationPermissionPolicy&) const = default;
};
