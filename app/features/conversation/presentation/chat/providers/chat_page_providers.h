#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"
#include "framework/state/value_notifier.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

template <class T> using ChatPageValueNotifier = ValueNotifier<T>;

// The message the conversation's composer replies to; one per slug, gone with its readers.
extern const NotifierProviderFamily<ChatPageValueNotifier<std::optional<ChatMessage>>, QString>
    replyToMessageProvider;
// The message being edited, for the whole application.
extern const NotifierProvider<ChatPageValueNotifier<std::optional<ChatMessage>>>
    editingMessageProvider;
// The composer holds unsaved changes of the edit.
extern const NotifierProvider<ChatPageValueNotifier<bool>> editDirtyProvider;
// The composer's save operation for the current edit.
using MessageEditSave = std::function<void()>;
extern const NotifierProvider<ChatPageValueNotifier<std::optional<MessageEditSave>>>
    messageEditSaveProvider;
// Slug of the conversation in the detail pane of the desktop chat list.
extern const NotifierProvider<ChatPageValueNotifier<std::optional<QString>>> selectedChatProvider;
// Message ids whose long body the user expanded.
extern const NotifierProvider<ChatPageValueNotifier<QSet<QString>>> expandedMessageIdsProvider;
