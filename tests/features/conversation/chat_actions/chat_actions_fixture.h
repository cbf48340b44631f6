#pragma once

#include "chat_state_fixture.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/chat/pages/chat_page_host.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "recording_toasts.h"

#include "framework/navigation/navigator.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

// Stands in for the chat page: its widget sits in a navigator window, so dialogs, sheets
// and toasts open as they do in the program.
class FakeChatPageHost final : public ChatPageHost {
public:
    QWidget* hostWidget() override { return page; }
    QString hostSlug() const override { return slug; }
    std::optional<Conversation> hostConversation() const override { return conversation; }
    void scrollToMessageById(const QString& messageId) override { scrolledTo.append(messageId); }
    void focusComposer() override { ++composerFocused; }

    QPointer<QWidget> page;
    QString slug = QStringLiteral("team");
    std::optional<Conversation> conversation;
    QStringList scrolledTo;
    int composerFocused = 0;
};

// ChatMessageActions over the conversation "team" of the chat-state fixture (real
// repositories, a database file, the fake backend on loopback, virtual time), hosted by a
// page in a 1280 × 800 navigator window.
class ChatActionsTest : public ChatStateTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window narrow (touch layout) or wide (hover layout).
    void setWindowWidth(int width);
    // The widget of type T that the navigator shows on top, once it is there.
    template <class T> T* waitForShown() {
        T* found = nullptr;
        until([&] {
            found = navigator->findChild<T*>();
            return found != nullptr;
        });
        return found;
    }
    // Answers the open confirmation dialog.
    bool answerConfirm(bool confirm);
    // A message of "team" as the list holds it.
    static ChatMessage message(const QString& id, bool own, MessageStatus status = {},
                               const QString& content = QStringLiteral("Hello there"));
    ChatBubbleRowContext rowContext() const;

    RecordingToasts toasts;
    std::unique_ptr<Navigator> navigator;
    FakeChatPageHost host;
    std::unique_ptr<ChatMessageActions> actions;
};
