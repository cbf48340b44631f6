#pragma once

#include "framework/state/provider.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A configured AI provider: its configuration id (empty when not set up) and provider key.
struct AiProviderRef {
    QString id;
    QString provider;
    bool operator==(const AiProviderRef&) const = default;
};

// A personal chat session as the socket announces it, and the object it came from.
struct LlmChatSessionFrame {
    QString id;
    QString llmConfigId;
    QString provider;
    QString title;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    QJsonObject data;

    // Missing texts become empty; times that do not parse are none.
    static LlmChatSessionFrame fromJson(const QJsonObject& json);
};

// A question or answer of a session as the socket mirrors it.
struct LlmAskMessage {
    QString messageId;
    QString sessionId;
    QString role;
    QString content;
    QDateTime createdAt;
    // The attachment objects; the chat parses them.
    QList<QJsonObject> attachments;
};

// What the personal AI chat family does to the AI features: the session lists per provider
// key, the open chats per configuration, the selections of the assistant page and the
// user's assistant behaviour. The AI features implement it (features/ai_api defines the
// provider).
class LlmChatSocketPort {
public:
    virtual ~LlmChatSocketPort() = default;

    // The configured providers, in list order.
    virtual QList<AiProviderRef> configuredProviders() = 0;

    // Puts the session first in the list of that provider key (the list is created when
    // needed); a listed id is skipped.
    virtual void addSessionFromSocket(const QString& providerKey,
                                      const LlmChatSessionFrame& session) = 0;
    virtual bool sessionListExists(const QString& providerKey) = 0;
    virtual void removeSessionFromSocket(const QString& providerKey, const QString& sessionId) = 0;

    virtual std::optional<QString> selectedSessionId() = 0;
    virtual void clearSelectedSession() = 0;
    virtual std::optional<QString> selectedProviderKey() = 0;

    // Whether the open chat of that configuration exists and shows the session; a chat is
    // never created for this.
    virtual bool openChatShowsSession(const QString& configId, const QString& sessionId) = 0;
    // Stops any running answer stream and empties the open chat of that configuration.
    virtual void startNewChat(const QString& configId) = 0;
    virtual void applyMessageFromSocket(const QString& configId, const LlmAskMessage& message) = 0;
    // The chat fetches the message by id.
    virtual void applyAskMessageById(const QString& configId, const QString& messageId,
                                     const QString& role, const QString& sessionId) = 0;

    // The assistant behaviour with its provider quotas is fetched again when next read.
    virtual void invalidateBotBehavior() = 0;
};

extern const Provider<std::shared_ptr<LlmChatSocketPort>> llmChatSocketPortProvider;
