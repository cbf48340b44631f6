#pragma once

#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

#include <QString>

#include <functional>
#include <optional>

class ProviderContainer;
class QWidget;

// The chat section's lists, as ChatReportPage numbers its tabs (chatReportJumpToTabProvider).
enum class ChatSectionTab { chats = 0, clients = 1, collections = 2, reports = 3 };

// The client list's open conversation, as selectedChatProvider is the chat list's.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> selectedClientProvider;
// The row the opener held for the open conversation, used until the list has it.
extern const NotifierProvider<ValueNotifier<std::optional<Conversation>>>
    selectedConversationProvider;
// The list the chat section shows.
extern const NotifierProvider<ValueNotifier<ChatSectionTab>> chatSectionTabProvider;

// Make the conversation the open one of the chat (or client) list: its slug is selected,
// the other list's selection and the core-memory view are cleared, `conversation` is kept.
void selectChatConversation(ProviderContainer& container, const QString& slug,
                            std::optional<Conversation> conversation = std::nullopt);
void selectClientConversation(ProviderContainer& container, const QString& slug,
                              std::optional<Conversation> conversation = std::nullopt);

// How the section makes and switches its detail pane (the conversation's ChatDetailPage).
struct ChatDetailPaneFactory {
    std::function<QWidget*(ProviderContainer&, ChatDetailPage::Args, QWidget* parent)> create;
    // Shows another conversation in the pane `create` made.
    std::function<void(QWidget* pane, ChatDetailPage::Args)> switchTo;
};
extern const Provider<ChatDetailPaneFactory> chatDetailPaneFactoryProvider;

// The shell builds the page of its chat section through this.
using ChatSectionPageFactory = std::function<QWidget*(ProviderContainer&, QWidget* parent)>;
extern const Provider<ChatSectionPageFactory> chatSectionPageFactoryProvider;
