/*
 * Keeps what is selected in the chat section as separate value holders and offers the functions
 * that change them together. A selection spans three slugs, the core-memory flag and a remembered
 * conversation, so callers go through the select functions instead of writing one holder alone.
 * Readers combine the remembered conversation with the list's row through
 * resolveSelectedConversation(). The two factory providers at the end build the section's page and
 * its detail pane, so code that needs these widgets can get them from the container without
 * constructing the classes itself.
 */
#include "features/conversation/presentation/pages/chat_report_providers.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/pages/chat_report_page.h"

#include "framework/state/provider_container.h"

const NotifierProvider<ChatReportValueNotifier<std::optional<Conversation>>>
    selectedConversationProvider({.name = "selectedConversation"});
const NotifierProvider<ChatReportValueNotifier<std::optional<QString>>>
    chatReportSelectedReportProvider({.name = "chatReportSelectedReport"});
const NotifierProvider<ChatReportValueNotifier<std::optional<QString>>>
    selectedClientProvider({.name = "selectedClient"});
const NotifierProvider<ChatReportValueNotifier<int>>
    chatReportTabIndexProvider({.name = "chatReportTabIndex", .autoDispose = true});
const NotifierProvider<ChatReportValueNotifier<QString>>
    chatReportSearchQueryProvider({.name = "chatReportSearchQuery", .autoDispose = true});
const NotifierProvider<ChatReportValueNotifier<bool>>
    chatReportSearchVisibleProvider({.name = "chatReportSearchVisible", .autoDispose = true});
// Not auto-disposed, unlike the tab index and the search holders: a page built later still finds
// the automatic choice marked as done and does not repeat it.
const NotifierProvider<ChatReportValueNotifier<bool>>
    chatReportAutoSelectDoneProvider({.name = "chatReportAutoSelectDone"});

// A counter rather than a flag, so a second request still changes the value: 1 becomes 2, where a
// flag would stay true.
const NotifierProvider<ChatReportValueNotifier<int>>
    chatReportNotificationRequestsProvider({.name = "chatReportNotificationRequests"});

// The row wins because it comes from the list, while `held` is a copy from the moment of
// selection. With slug "b" and no row, a held "a" gives nothing, and a held "b" is returned only
// if it has no collectionId. Without a slug the held copy is never used.
std::optional<Conversation> resolveSelectedConversation(const std::optional<Conversation>& held,
                                                        const std::optional<Conversation>& row,
                                                        const std::optional<QString>& slug) {
    if (row) {
        return row;
    }
    if (held && slug && held->slug == *slug && !held->collectionId) {
        return held;
    }
    return std::nullopt;
}

// The new slug is written before the others are cleared, and the conversation comes last. Between
// these writes two slugs can be set, or the new slug can stand beside the previous conversation;
// the slug comparison in resolveSelectedConversation() rejects such a leftover. Omitting
// `conversation` forgets the remembered one.
void selectChatConversation(ProviderContainer& container, const QString& slug,
                            std::optional<Conversation> conversation) {
    container.read(selectedChatProvider).set(slug);
    container.read(selectedClientProvider).set(std::nullopt);
    container.read(chatReportSelectedReportProvider).set(std::nullopt);
    container.read(chatReportCoreMemorySelectedProvider).set(false);
    container.read(selectedConversationProvider).set(std::move(conversation));
}

void selectClientConversation(ProviderContainer& container, const QString& slug,
                              std::optional<Conversation> conversation) {
    container.read(selectedClientProvider).set(slug);
    container.read(selectedChatProvider).set(std::nullopt);
    container.read(chatReportSelectedReportProvider).set(std::nullopt);
    container.read(chatReportCoreMemorySelectedProvider).set(false);
    container.read(selectedConversationProvider).set(std::move(conversation));
}

// Takes the whole conversation, not an optional one, so a selected report always has a remembered
// copy to show before its row is there.
void selectReportConversation(ProviderContainer& container, const Conversation& conversation) {
    container.read(chatReportSelectedReportProvider).set(conversation.slug);
    container.read(selectedChatProvider).set(std::nullopt);
    container.read(chatReportCoreMemorySelectedProvider).set(false);
    container.read(selectedClientProvider).set(std::nullopt);
    container.read(selectedConversationProvider).set(conversation);
}

void selectCoreMemory(ProviderContainer& container) {
    container.read(chatReportCoreMemorySelectedProvider).set(true);
    container.read(chatReportSelectedReportProvider).set(std::nullopt);
    container.read(selectedChatProvider).set(std::nullopt);
    container.read(selectedClientProvider).set(std::nullopt);
    container.read(selectedConversationProvider).set(std::nullopt);
}

// Compares each holder on its own, so a selection of another slug stays as it is, and the
// core-memory flag is not touched. An empty holder never equals `slug`, even an empty one. `slug`
// is read again after each write, so it must not refer into the state of these holders.
void clearSelectionForSlug(ProviderContainer& container, const QString& slug) {
    for (const auto* provider :
         {&selectedChatProvider, &selectedClientProvider, &chatReportSelectedReportProvider}) {
        if (container.read(*provider).state() == slug) {
            container.read(*provider).set(std::nullopt);
        }
    }
    // Checked apart from the slugs, since the remembered conversation may match even when none of
    // the three slugs did.
    const std::optional<Conversation>& held = container.read(selectedConversationProvider).state();
    if (held && held->slug == slug) {
        container.read(selectedConversationProvider).set(std::nullopt);
    }
}

const Provider<ChatDetailPaneFactory> chatDetailPaneFactoryProvider(
    [](Ref&) {
        ChatDetailPaneFactory factory;
        factory.create = [](ProviderContainer& container, ChatDetailPage::Args args,
                            QWidget* parent) -> QWidget* {
            return new ChatDetailPage(container, std::move(args), parent);
        };
        factory.switchTo = [](QWidget* pane, ChatDetailPage::Args args) {
            // A pane that is null or of another type fails the cast and is left unchanged.
            if (auto* page = qobject_cast<ChatDetailPage*>(pane)) {
                page->setArgs(std::move(args));
            }
        };
        return factory;
    },
    {.name = "chatDetailPaneFactory"});

const Provider<ChatSectionPageFactory> chatSectionPageFactoryProvider(
    [](Ref&) {
        return ChatSectionPageFactory([](ProviderContainer& container, QWidget* parent) {
            return static_cast<QWidget*>(new ChatReportPage(container, 0, parent));
        });
    },
    {.name = "chatSectionPageFactory"});
