#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/families/socket_family.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class ConversationSocketPort;
class ProviderContainer;
struct ConversationFrame;

// The handlers of the conversation-list family for one start of it: conversation events
// on the user's channel and the replies to the conversation, message, mention and
// pinned-message checks. Each reply kind and the archived event have a counter of their
// own, starting at 0 with each start.
class ConversationListSocketHandlers
    : public std::enable_shared_from_this<ConversationListSocketHandlers> {
public:
    explicit ConversationListSocketHandlers(ProviderContainer& container);

    ReverbHandlerMap handlerMap();

    void onNewConversation(const QJsonValue& payload);
    void onConversationModified(const QJsonValue& payload);
    void onConversationDeleted(const QJsonValue& payload);
    void onConversationArchived(const QJsonValue& payload);
    void onConversationUnarchived(const QJsonValue& payload);
    void onMessageBuzzed(const QJsonValue& payload);
    void onConversationMemberBanned(const QJsonValue& payload);
    void onConversationMemberUnbanned(const QJsonValue& payload);

    void onConversationCheckResult(const QJsonValue& payload);
    void onMessageCheckResult(const QJsonValue& payload);
    void onMentionableUsersCheckResult(const QJsonValue& payload);
    void onMentionableKeywordsCheckResult(const QJsonValue& payload);
    void onPinnedListCheckResult(const QJsonValue& payload);

private:
    struct ConversationRef {
        QString name;
        QString slug;
    };

    std::optional<QJsonObject> unwrap(const QJsonValue& payload) const;
    std::optional<ConversationRef> parseConversationRef(const QJsonValue& payload) const;
    void route(const QJsonValue& payload, bool isNew);
    void insertNewConversation(const QJsonObject& frame);
    void applyModifiedConversation(const std::optional<QString>& companyId,
                                   ConversationListType type, const ConversationFrame& model);
    void removeConversationFromAllLists(const QString& slug);
    std::optional<QJsonObject> gatedReply(const QJsonValue& payload, const QString& event) const;

    std::optional<QString> currentCompanyId() const;
    ConversationSocketPort& port() const;
    void bumpSilentRefresh() const;

    ProviderContainer& container_;
    FamilyLog log_;
    std::uint64_t archivedGen_ = 0;
    std::uint64_t messageCheckGen_ = 0;
    std::uint64_t mentionableUsersGen_ = 0;
    std::uint64_t mentionableKeywordsGen_ = 0;
    std::uint64_t pinnedListGen_ = 0;
    // Monotonic time of the last open-chat refresh this family asked for, whichever chat.
    std::optional<std::int64_t> lastOpenChatRefreshMs_;
};
