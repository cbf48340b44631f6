/*
 * Holds the state that says which conversation is open in the chat section, and the factories that
 * build the section's page and its detail pane. The two public select functions differ only in the
 * tab they hand to one shared helper, which writes the providers one after another, so that one
 * list's selection is set while the other's is cleared. The factories return plain widgets, which
 * lets callers create and switch a pane without naming its concrete class.
 */
#include "features/conversation/presentation/chat/section/chat_section_providers.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/chat/section/chat_section_page.h"

#include "framework/state/provider_container.h"

const NotifierProvider<ChatPageValueNotifier<std::optional<QString>>>
    selectedClientProvider({.name = "selectedClient"});
const NotifierProvider<ChatPageValueNotifier<std::optional<Conversation>>>
    selectedConversationProvider({.name = "selectedConversation"});
const NotifierProvider<ChatPageValueNotifier<ChatSectionTab>>
    chatSectionTabProvider({.name = "chatSectionTab"});

namespace {

// For the clients tab with slug "a", selectedChatProvider becomes nullopt and
// selectedClientProvider becomes "a"; for the chats tab the two swap roles. The writes are
// separate, so a listener on an earlier one can still see the old slug.
void selectSectionConversation(ProviderContainer& container, ChatSectionTab tab,
                               const QString& slug, std::optional<Conversation> conversation) {
    const bool client = tab == ChatSectionTab::clients;
    container.read(selectedConversationProvider).set(std::move(conversation));
    container.read(client ? selectedChatProvider : selectedClientProvider).set(std::nullopt);
    container.read(chatReportCoreMemorySelectedProvider).set(false);
    // An empty string, not nullopt, stands for no collection here.
    container.read(selectedCollectionProvider).set(QString());
    container.read(chatSectionTabProvider).set(tab);
    // Written last: the section follows this slug and finds the rest already set.
    container.read(client ? selectedClientProvider : selectedChatProvider).set(slug);
}

} // namespace

void selectChatConversation(ProviderContainer& container, const QString& slug,
                            std::optional<Conversation> conversation) {
    selectSectionConversation(container, ChatSectionTab::chats, slug, std::move(conversation));
}

void selectClientConversation(ProviderContainer& container, const QString& slug,
                              std::optional<Conversation> conversation) {
    selectSectionConversation(container, ChatSectionTab::clients, slug, std::move(conversation));
}

const Provider<ChatDetailPaneFactory> chatDetailPaneFactoryProvider(
    [](Ref&) {
        ChatDetailPaneFactory factory;
        factory.create = [](ProviderContainer& container, ChatDetailPage::Args args,
                            QWidget* parent) -> QWidget* {
            return new ChatDetailPage(container, std::move(args), parent);
        };
        factory.switchTo = [](QWidget* pane, ChatDetailPage::Args args) {
            // A pane of another class, or a null one, fails the cast and is left as it is. A
            // matching page is reused with new arguments instead of being rebuilt.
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
            return static_cast<QWidget*>(new ChatSectionPage(container, parent));
        });
    },
    {.name = "chatSectionPageFactory"});
