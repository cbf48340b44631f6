#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include "framework/state/lifetime_guard.h"

#include <QList>
#include <QString>

#include <QCoroFwd>

class ChatPageHost;
class MessageList;
class ProviderContainer;
class QWidget;

// The chat page's multi-selection: starting it, the bar that replaces the composer, and
// the bulk copy, forward and delete of the selected messages.
class ChatSelectionActions {
public:
    ChatSelectionActions(ProviderContainer& container, ChatPageHost& host);

    // Closes an open edit first: the composer gives way to the bar.
    void start(const QString& messageId);
    void clear();

    // The selectable messages of `messages` whose id is in `ids`, in list order.
    static QList<ChatMessage> selectedFrom(const MessageList& messages, const QList<QString>& ids);
    QList<ChatMessage> selectedMessages();
    static bool hasCopyableText(const ChatMessage& message);
    // The text the bubble shows: its translation while one is shown, else the content.
    QString displayedContentOf(const ChatMessage& message);

    // Copies the shown texts, one a line; nothing happens when none has readable text.
    void copySelectedMessages();
    QCoro::Task<void> forwardSelectedMessages();
    QCoro::Task<void> deleteSelectedMessages();

    // The bar, kept up to date with the selection, the list and the conversation's policy.
    QWidget* buildSelectionBar(QWidget* parent);

private:
    void setBusy(bool busy);
    QString slug() const;

    ProviderContainer& container_;
    ChatPageHost& host_;
    LifetimeGuard guard_;
};
