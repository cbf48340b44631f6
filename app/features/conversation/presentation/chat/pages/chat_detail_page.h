#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QString>
#include <QWidget>

#include <optional>

class MessageInputWidget;
class MessageListView;
class PositionedList;
class ProviderContainer;

// The screen of one conversation: header, pinned banner, message list, typing row, sync
// pill and the composer. The conversation's MessageNotifier holds the messages.
class ChatDetailPage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString slug;
        // The conversation belongs to the client list.
        bool isExternal = false;
        // The row the caller holds, used until the conversation list has it.
        std::optional<Conversation> conversation;
        std::optional<QString> collectionId;
        // Shown as its own route: the header gets a back button that pops it.
        bool pushedAsRoute = false;
    };

    ChatDetailPage(ProviderContainer& container, Args args, QWidget* parent = nullptr);
    ~ChatDetailPage() override;

    // Shows another conversation in place (the old one is unsubscribed and trimmed).
    void setArgs(Args args);
    const Args& args() const;

    // For tests and benches: the message list (none before the first rows), its view, how
    // many rows were filled with a message since the page started, and the composer.
    PositionedList* messageList() const;
    MessageListView* messageListView() const;
    int rowFillCount() const;
    MessageInputWidget* composer() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    class State;
    State* state_;
};
