#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QString>

#include <optional>

class QWidget;

// What the message actions need of the chat page that hosts them.
class ChatPageHost {
public:
    // Parent for dialogs, sheets and toasts; the page is mounted while it is alive.
    virtual QWidget* hostWidget() = 0;
    virtual QString hostSlug() const = 0;
    // The list's row, else the one the page was opened with.
    virtual std::optional<Conversation> hostConversation() const = 0;
    // Scrolls to the message (loading it first when needed), centres and flashes it.
    virtual void scrollToMessageById(const QString& messageId) = 0;
    // Puts the caret in the composer, where the user goes on typing.
    virtual void focusComposer() = 0;

protected:
    ~ChatPageHost() = default;
};
