#include "core/socket/families/new_conversation_route.h"

#include "core/socket/families/family_payload.h"

namespace {

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<ConversationListType> resolveConversationListType(const ConversationFrame& frame) {
    if (frame.aiAction == QLatin1String("feed")) {
        return ConversationListType::report;
    }
    if (frame.aiAction == QLatin1String("none")) {
        return frame.isExternalEnabled ? ConversationListType::client : ConversationListType::chat;
    }
    return std::nullopt;
}

std::optional<ConversationListKey>
conversationListKeyOrNull(const std::optional<QString>& companyId, ConversationListType type) {
    if (type == ConversationListType::client) {
        return ConversationListKey{QString(), ConversationListType::client};
    }
    if (!companyId || companyId->isEmpty()) {
        return std::nullopt;
    }
    return ConversationListKey{*companyId, type};
}

NewConversationRoute resolveNewConversationRoute(const std::optional<QString>& currentCompanyId,
                                                 const QJsonObject& frame, const QDateTime& now) {
    const std::optional<QString> companyId =
        nonEmpty(jsonValueText(frame.value(QLatin1String("company_id"))));
    const QJsonValue aiActionValue = frame.value(QLatin1String("ai_action"));
    const QString aiAction = aiActionValue.isString() ? aiActionValue.toString() : QString();
    const bool isNone = aiAction == QLatin1String("none");
    const bool external =
        isNone && frame.value(QLatin1String("is_external_enabled")) == QJsonValue(true);
    const std::optional<QString> current =
        currentCompanyId ? nonEmpty(*currentCompanyId) : std::nullopt;

    if (!external && (!current || !companyId)) {
        return RefetchAfterSlimFrame{};
    }
    if (isNone && !frame.contains(QLatin1String("is_external_enabled"))) {
        return RefetchAfterSlimFrame{};
    }
    if (!external && companyId != current) {
        return SkipConversationFrame{QStringLiteral("for another company — ignored")};
    }
    ConversationFrame conversation = ConversationFrame::fromJson(frame, now);
    const std::optional<ConversationListType> type = resolveConversationListType(conversation);
    if (!type) {
        return SkipConversationFrame{QStringLiteral("unknown aiAction \"%1\" — skipping")
                                         .arg(conversation.aiAction.value_or(QString()))};
    }
    const std::optional<ConversationListKey> key = conversationListKeyOrNull(current, *type);
    if (!key) {
        return SkipConversationFrame{QStringLiteral("has no list to land in — skipping")};
    }
    return InsertIntoList{*key, std::move(conversation)};
}

bool shouldBumpOpenChatRefresh(bool channelConfirmed, std::optional<std::int64_t> lastRefreshMs,
                               bool latestMessageKnown, std::int64_t nowMs) {
    if (channelConfirmed && latestMessageKnown) {
        return false;
    }
    if (lastRefreshMs) {
        const std::int64_t window =
            channelConfirmed ? kOpenChatRefreshConfirmedMs : kOpenChatRefreshUnconfirmedMs;
        if (nowMs - *lastRefreshMs < window) {
            return false;
        }
    }
    return true;
}
