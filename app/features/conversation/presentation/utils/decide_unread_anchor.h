#pragma once

#include "features/conversation/domain/entities/message_check_result.h"

#include <optional>

// What a page does with a new message state: scroll to the unread position now or not, and
// what it keeps for the next call.
struct UnreadAnchorDecision {
    bool scrollToAnchor = false;
    // The page's first settled state has been seen.
    bool settled = false;
    // The marker the page last anchored at.
    std::optional<LastSeen> lastSeen;

    bool operator==(const UnreadAnchorDecision&) const = default;
};

struct UnreadAnchorInputs {
    bool isAtBottom = false;
    // The previous decision's.
    bool settled = false;
    bool isLoading = false;
    std::optional<LastSeen> lastSeen;
    bool isEmpty = true;
    // No previous state.
    bool isFirst = true;
    std::optional<LastSeen> previousLastSeen;
    bool previousWasEmpty = true;
    // The previous decision's marker.
    std::optional<LastSeen> anchoredLastSeen;
    // The page was opened to scroll to a given message.
    bool hasScrollTarget = false;
    // The marker moved because messages arrived live after the previous newest one: it
    // lies at or after that message, and everything unread is what just arrived.
    bool arrivedAtTail = false;
};

// Scrolls once per new marker, and only while the page has not settled or the user is at
// the bottom: a marker that moves while the user reads older messages does not pull them
// away. Messages arriving live at the bottom are followed rather than anchored above, so
// they show and can be seen.
UnreadAnchorDecision decideUnreadAnchor(const UnreadAnchorInputs& in);
