/*
 * Applies AI chat events from the user's channel to the chat features through LlmChatSocketPort.
 * handlerMap binds event names to methods; the delete and ask methods unwrap the payload, check
 * the ids they need and go through the configured providers to find the lists or the open chat
 * concerned. Chat state lives behind the port, not in the handlers. A session or ask payload that
 * lacks a needed id is logged and dropped.
 */
#include "core/socket/families/llm_chat_history_socket_provider.h"

#include "core/socket/families/family_payload.h"
#include "core/socket/families/llm_chat_socket_port.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>

LlmChatHistorySocketHandlers::LlmChatHistorySocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::tagged(QStringLiteral("LlmChatHistorySocket"))) {
}

ReverbHandlerMap LlmChatHistorySocketHandlers::handlerMap() {
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the object, so
    // the handlers must be created with make_shared, and this method cannot be called from the
    // constructor.
    const auto self = shared_from_this();
    using H = LlmChatHistorySocketHandlers;
    // Questions and answers share one method, which is not told the event name; the role in the
    // payload is what tells them apart.
    const ReverbEventHandler ask = familyHandler(self, &H::routeAskMessage);
    return {
        {QStringLiteral("NewLLMChatSession"), familyHandler(self, &H::onNewLlmChatSession)},
        {QStringLiteral("DeleteLLMChatSession"), familyHandler(self, &H::onDeleteLlmChatSession)},
        {QStringLiteral("GemProviderQuotaUpdated"),
         familyHandler(self, &H::onAiBehaviorProviderQuotaUpdated)},
        {QStringLiteral("NewLLMAskQuestion"), ask},
        {QStringLiteral("NewLLMAskAnswer"), ask},
        {QStringLiteral("client-llm-chat-history-check"),
         familyHandler(self, &H::onLlmSessionsCheckResult)},
        {QStringLiteral("client-llm-chat-session-message-check"),
         familyHandler(self, &H::onLlmSessionMessagesCheckResult)},
    };
}

LlmChatSocketPort& LlmChatHistorySocketHandlers::port() const {
    return *container_.read(llmChatSocketPortProvider);
}

void LlmChatHistorySocketHandlers::onNewLlmChatSession(const QJsonValue& payload) {
    log_(QStringLiteral("NewLLMChatSession received"));
    const std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        log_(QStringLiteral("Unexpected payload type: %1").arg(json_fields::typeName(payload)));
        return;
    }
    try {
        const LlmChatSessionFrame session = LlmChatSessionFrame::fromJson(*object);
        // The provider picks the list the session is added to, so a session without one cannot be
        // placed, and one without an id could not be found again by a later delete.
        if (session.id.isEmpty() || session.provider.isEmpty()) {
            log_(QStringLiteral("Missing id/provider — skipping (id=%1, provider=%2)")
                     .arg(session.id, session.provider));
            return;
        }
        port().addSessionFromSocket(session.provider, session);
        log_(QStringLiteral("Applied session %1 for %2").arg(session.id, session.provider));
    } catch (const std::exception& error) {
        log_(QStringLiteral("Error processing payload: %1").arg(QString::fromUtf8(error.what())));
    }
}

void LlmChatHistorySocketHandlers::onDeleteLlmChatSession(const QJsonValue& payload) {
    log_(QStringLiteral("DeleteLLMChatSession received"));
    const std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        log_(QStringLiteral("Unexpected delete payload type: %1")
                 .arg(json_fields::typeName(payload)));
        return;
    }
    const QString id = jsonValueText(object->value(QLatin1String("id")));
    if (id.isEmpty()) {
        log_(QStringLiteral("Missing id in delete payload — skipping"));
        return;
    }
    try {
        LlmChatSocketPort& chats = port();
        // Only the session id is read from the payload, not its provider, so the session is
        // removed from the list of each configured provider that has one. The same provider list
        // is used again below to turn the selected key into an id.
        const QList<AiProviderRef> providers = chats.configuredProviders();
        for (const AiProviderRef& provider : providers) {
            if (chats.sessionListExists(provider.provider)) {
                chats.removeSessionFromSocket(provider.provider, id);
            }
        }
        // The id is not empty here, so an empty selection cannot match. Deleting a session that is
        // not selected leaves the current chat alone.
        if (chats.selectedSessionId() == id) {
            chats.clearSelectedSession();
            // The selected key is compared with the provider field, but startNewChat takes the id
            // field, so the entry has to be looked up first. With no selected provider, no
            // matching entry or an empty id, the selection stays cleared and no new chat is
            // started.
            if (const std::optional<QString> key = chats.selectedProviderKey()) {
                for (const AiProviderRef& provider : providers) {
                    if (provider.provider == *key) {
                        if (!provider.id.isEmpty()) {
                            chats.startNewChat(provider.id);
                        }
                        break;
                    }
                }
            }
            log_(QStringLiteral("Reset active chat after deleting %1").arg(id));
        }
        log_(QStringLiteral("Applied delete for session %1").arg(id));
    } catch (const std::exception& error) {
        log_(QStringLiteral("Error processing delete payload: %1")
                 .arg(QString::fromUtf8(error.what())));
    }
}

void LlmChatHistorySocketHandlers::routeAskMessage(const QJsonValue& payload) {
    const std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        log_(QStringLiteral("Unexpected ask payload type: %1").arg(json_fields::typeName(payload)));
        return;
    }
    try {
        LlmAskMessage message;
        // message_id wins over id. For example, {"id":12,"session_id":5,"content":"Hi"} gives
        // message 12, session 5, role assistant and, as created_at is absent, the container's
        // current time.
        message.messageId = jsonValueText(object->value(QLatin1String("message_id")));
        if (message.messageId.isEmpty()) {
            message.messageId = jsonValueText(object->value(QLatin1String("id")));
        }
        message.sessionId = jsonValueText(object->value(QLatin1String("session_id")));
        message.role = jsonValueText(object->value(QLatin1String("role")));
        if (message.role.isEmpty()) {
            message.role = QStringLiteral("assistant");
        }
        message.content = jsonValueText(object->value(QLatin1String("content")));
        const QJsonValue created = object->value(QLatin1String("created_at"));
        message.createdAt =
            json_fields::lenientUtcTime(created).value_or(container_.timeSource().now());
        // toArray gives an empty array for a missing or non-array value, so attachments are
        // optional; entries that are not objects are dropped.
        for (const QJsonValue& entry : object->value(QLatin1String("attachments")).toArray()) {
            if (entry.isObject()) {
                message.attachments.append(entry.toObject());
            }
        }
        if (message.messageId.isEmpty() || message.sessionId.isEmpty()) {
            log_(QStringLiteral("Missing message_id/session_id in ask %1 — skipping")
                     .arg(message.role));
            return;
        }
        LlmChatSocketPort& chats = port();
        // Providers are tried in order, and the first whose open chat shows this session takes the
        // message. The return after it keeps the message from being applied to a second chat.
        for (const AiProviderRef& provider : chats.configuredProviders()) {
            if (provider.id.isEmpty() ||
                !chats.openChatShowsSession(provider.id, message.sessionId)) {
                continue;
            }
            if (!message.content.isEmpty()) {
                chats.applyMessageFromSocket(provider.id, message);
            } else {
                // Without text, only the message id, role and session id are handed on; the time
                // and attachments read above are not used on this path.
                chats.applyAskMessageById(provider.id, message.messageId, message.role,
                                          message.sessionId);
            }
            log_(QStringLiteral("Routed ask %1 %2 to session %3")
                     .arg(message.role, message.messageId, message.sessionId));
            return;
        }
        // Reached when no provider's open chat shows the session; the message is not kept for
        // later.
        log_(QStringLiteral("No open chat for session %1 — ignoring ask %2")
                 .arg(message.sessionId, message.role));
    } catch (const std::exception& error) {
        log_(QStringLiteral("Error processing ask payload: %1")
                 .arg(QString::fromUtf8(error.what())));
    }
}

// Bound to GemProviderQuotaUpdated. The payload is not read: the event only marks the bot behavior
// as out of date, so no quota numbers are taken from it.
void LlmChatHistorySocketHandlers::onAiBehaviorProviderQuotaUpdated(const QJsonValue&) {
    log_(QStringLiteral("AiBehaviorProviderQuotaUpdated received"));
    port().invalidateBotBehavior();
}

void LlmChatHistorySocketHandlers::onLlmSessionsCheckResult(const QJsonValue&) {
}

void LlmChatHistorySocketHandlers::onLlmSessionMessagesCheckResult(const QJsonValue&) {
}

const UserChannelSocketFamily llmChatHistorySocketProvider(
    userChannelFamily(FamilyLog::tagged(QStringLiteral("LlmChatHistorySocket")),
                      [](ProviderContainer& container) {
                          auto handlers = std::make_shared<LlmChatHistorySocketHandlers>(container);
                          // The first field holds the channel name in the deposit family; here it
                          // is left empty, as the family is built by userChannelFamily.
                          return SocketFamilyBinding{{}, handlers->handlerMap(), {}};
                      }),
    {.name = "llmChatHistorySocket"});
