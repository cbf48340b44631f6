#pragma once

#include "features/notification/domain/entities/conversation_collection_hint.h"
#include "framework/state/provider.h"

#include <QString>

#include <functional>
#include <optional>

class ProviderContainer;
class QWidget;

// The screens a tapped notification leads to, which other features own: the shell, which
// places those features, defines the provider. An opener left empty opens nothing.
struct NotificationTargetOpeners {
    std::function<void(QWidget* context, ProviderContainer& container, const QString& ticketId)>
        openTicket;
    std::function<void(QWidget* context, ProviderContainer& container, const QString& taskId)>
        openTask;
    std::function<void(QWidget* context, ProviderContainer& container,
                       std::optional<QString> memoryId)>
        openAnnouncement;
    // The chat scrolls to `messageId` when it next opens `slug`.
    std::function<void(ProviderContainer& container, const QString& messageId, const QString& slug)>
        scrollChatTo;
    std::function<void(QWidget* context, ProviderContainer& container, const QString& slug,
                       std::optional<ConversationCollectionHint> hint,
                       std::optional<QString> conversationId, std::optional<bool> isExternal)>
        openConversation;
};

extern const Provider<NotificationTargetOpeners> notificationTargetOpenersProvider;
