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

// The tabs of the "Chat & Report" page; other code addresses them by these numbers
// (chatReportJumpToTabProvider).
enum class ChatReportTab { chat = 0, client = 1, collections = 2, report = 3 };

template <class T> using ChatReportValueNotifier = ValueNotifier<T>;

// What the page has selected lives here, not in the page: routines without a page (opening
// a conversation from a notification, the sidebar pin) select through these, and a
// selection outlives the page. The chat tab's slug is selectedChatProvider; the core-memory
// flag and the requests to the page are the shell's holders (chat_shell_providers.h).

// The conversation of the last selection, shown until its list holds the row.
extern const NotifierProvider<ChatReportValueNotifier<std::optional<Conversation>>>
    selectedConversationProvider;
extern const NotifierProvider<ChatReportValueNotifier<std::optional<QString>>>
    chatReportSelectedReportProvider;
extern const NotifierProvider<ChatReportValueNotifier<std::optional<QString>>>
    selectedClientProvider;
// Gone with the page: 0 again when the page is built next.
extern const NotifierProvider<ChatReportValueNotifier<int>> chatReportTabIndexProvider;
extern const NotifierProvider<ChatReportValueNotifier<QString>> chatReportSearchQueryProvider;
extern const NotifierProvider<ChatReportValueNotifier<bool>> chatReportSearchVisibleProvider;
// The report list made (or skipped) its one automatic choice.
extern const NotifierProvider<ChatReportValueNotifier<bool>> chatReportAutoSelectDoneProvider;

// How many times the page's bell asked for the notifications; the shell follows it.
extern const NotifierProvider<ChatReportValueNotifier<int>> chatReportNotificationRequestsProvider;

// The conversation the detail shows: the list's row, else the remembered conversation when
// it is the selected one and not filed in a collection.
std::optional<Conversation> resolveSelectedConversation(const std::optional<Conversation>& held,
                                                        const std::optional<Conversation>& row,
                                                        const std::optional<QString>& slug);

// Each selection leaves exactly one of the chat, client and report slugs and the
// core-memory flag set, and remembers the conversation (or forgets it).
void selectChatConversation(ProviderContainer& container, const QString& slug,
                            std::optional<Conversation> conversation = std::nullopt);
void selectClientConversation(ProviderContainer& container, const QString& slug,
                              std::optional<Conversation> conversation = std::nullopt);
void selectReportConversation(ProviderContainer& container, const Conversation& conversation);
void selectCoreMemory(ProviderContainer& container);
// Unselects `slug` wherever it is selected (a ban or an archive took it away).
void clearSelectionForSlug(ProviderContainer& container, const QString& slug);

// How the page makes and switches its chat detail (the conversation's ChatDetailPage).
struct ChatDetailPaneFactory {
    std::function<QWidget*(ProviderContainer&, ChatDetailPage::Args, QWidget* parent)> create;
    // Shows another conversation in the pane `create` made.
    std::function<void(QWidget* pane, ChatDetailPage::Args)> switchTo;
};
extern const Provider<ChatDetailPaneFactory> chatDetailPaneFactoryProvider;

// The shell builds the page of its chat section through this.
using ChatSectionPageFactory = std::function<QWidget*(ProviderContainer&, QWidget* parent)>;
extern const Provider<ChatSectionPageFactory> chatSectionPageFactoryProvider;
