#pragma once

#include "core/socket/families/socket_family.h"

#include <QJsonValue>
#include <QString>

#include <memory>

class LlmChatSocketPort;
class ProviderContainer;

// The handlers of the personal AI chat family: new and deleted sessions, mirrored
// questions and answers, quota changes. It keeps no counters.
class LlmChatHistorySocketHandlers
    : public std::enable_shared_from_this<LlmChatHistorySocketHandlers> {
public:
    explicit LlmChatHistorySocketHandlers(ProviderContainer& container);

    ReverbHandlerMap handlerMap();

    void onNewLlmChatSession(const QJsonValue& payload);
    void onDeleteLlmChatSession(const QJsonValue& payload);
    void onAiBehaviorProviderQuotaUpdated(const QJsonValue& payload);
    // NewLLMAskQuestion and NewLLMAskAnswer.
    void routeAskMessage(const QJsonValue& payload);
    // No part of the app sends these two checks; their frames are dropped.
    void onLlmSessionsCheckResult(const QJsonValue& payload);
    void onLlmSessionMessagesCheckResult(const QJsonValue& payload);

private:
    LlmChatSocketPort& port() const;

    ProviderContainer& container_;
    FamilyLog log_;
};

// The personal AI chat family of the signed-in user's channel; activated by the assistant
// page, not by the main layout. Keyed by the user's id.
extern const UserChannelSocketFamily llmChatHistorySocketProvider;
