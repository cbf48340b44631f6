/*
 * Defines the state holders the chat page shares through its providers, each one a constant that
 * names its state and holds no value itself.
 */
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"

// One holder per QString key, so replies under different keys stay apart; only this one sets
// autoDispose.
const NotifierProviderFamily<ChatPageValueNotifier<std::optional<ChatMessage>>, QString>
    replyToMessageProvider({.name = "replyToMessage", .autoDispose = true});
const NotifierProvider<ChatPageValueNotifier<std::optional<ChatMessage>>>
    editingMessageProvider({.name = "editingMessage"});
const NotifierProvider<ChatPageValueNotifier<bool>> editDirtyProvider({.name = "editDirty"});
const NotifierProvider<ChatPageValueNotifier<std::optional<MessageEditSave>>>
    messageEditSaveProvider({.name = "messageEditSave"});
const NotifierProvider<ChatPageValueNotifier<std::optional<QString>>>
    selectedChatProvider({.name = "selectedChat"});
const NotifierProvider<ChatPageValueNotifier<QSet<QString>>>
    expandedMessageIdsProvider({.name = "expandedMessageIds"});
