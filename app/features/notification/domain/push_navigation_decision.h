#pragma once

#include <QString>

#include <optional>

// Where a clicked push should take the user: a conversation, or nowhere in particular.
struct PushNavigationDecision {
    std::optional<QString> slug;
    std::optional<QString> messageId;
    std::optional<bool> isExternal;

    friend bool operator==(const PushNavigationDecision&, const PushNavigationDecision&) = default;
};

// A conversation for the events about a message in it (any case) with a slug; else an
// empty decision.
PushNavigationDecision decidePushNavigation(const std::optional<QString>& slug,
                                            const std::optional<QString>& event,
                                            std::optional<bool> isExternal,
                                            const std::optional<QString>& messageId);
