// The row operations of a conversation list: socket changes, badges, invitations and group
// creation.
#include "core/logging/dev_log.h"
#include "features/conversation/domain/entities/conversation_type.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/domain/usecases/create_conversation_use_case.h"
#include "features/conversation/presentation/providers/conversation_list_notifier.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void listUpdateLog(const QString& line) {
    devLog(line, QString::fromLatin1(ConversationListNotifier::logName));
}

} // namespace

int ConversationListNotifier::sortedInsertIndexDesc(const QList<Conversation>& list,
                                                    const QDateTime& time) {
    const qint64 micros = time.toMSecsSinceEpoch() * 1000;
    qsizetype low = 0;
    qsizetype high = list.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (list.at(middle).updatedAt.toMSecsSinceEpoch() * 1000 > micros) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return int(low);
}

void ConversationListNotifier::addConversationFromSocket(const Conversation& conversation) {
    const QList<Conversation>& current = state().conversations;
    if (std::any_of(current.begin(), current.end(),
                    [&](const Conversation& c) { return c.id == conversation.id; })) {
        return;
    }
    QList<Conversation> rows = current;
    rows.insert(sortedInsertIndexDesc(rows, conversation.updatedAt), conversation);
    setConversations(std::move(rows));
}

void ConversationListNotifier::updateConversationFromSocket(const Conversation& conversation,
                                                            bool keepUnread) {
    if (conversation.isArchived) {
        removeConversationById(conversation.id);
        return;
    }
    QList<Conversation> rows = state().conversations;
    const auto listed = std::find_if(
        rows.begin(), rows.end(), [&](const Conversation& c) { return c.id == conversation.id; });
    if (listed == rows.end()) {
        return;
    }
    Conversation merged = conversation;
    if (!merged.creatorId) {
        merged.creatorId = listed->creatorId;
    }
    if (!merged.reporterId && listed->reporterId) {
        merged.reporterId = listed->reporterId;
    }
    // A socket update never makes a conversation non-confidential.
    if (listed->isConfidential && !merged.isConfidential) {
        merged.isConfidential = true;
    }
    if (keepUnread) {
        merged.unreadCount = listed->unreadCount;
    }
    rows.erase(listed);
    rows.insert(sortedInsertIndexDesc(rows, merged.updatedAt), merged);
    setConversations(std::move(rows));
}

void ConversationListNotifier::removeConversationBySlug(const QString& slug) {
    if (slug.isEmpty()) {
        return;
    }
    QList<Conversation> rows = state().conversations;
    const qsizetype removed = rows.removeIf([&](const Conversation& c) { return c.slug == slug; });
    if (removed == 0) {
        return;
    }
    setConversations(std::move(rows));
    QCoro::Task<void> deleting =
        repository_->deleteCachedConversationBySlug(key_.companyId, listTypeName(), slug);
    Q_UNUSED(deleting);
}

void ConversationListNotifier::removeConversationById(const QString& id) {
    if (id.isEmpty()) {
        return;
    }
    QList<Conversation> rows = state().conversations;
    if (rows.removeIf([&](const Conversation& c) { return c.id == id; }) > 0) {
        setConversations(std::move(rows));
    }
    QCoro::Task<void> deleting =
        repository_->deleteCachedConversationById(key_.companyId, id, listTypeName());
    Q_UNUSED(deleting);
}

void ConversationListNotifier::markConversationReadBySlug(const QString& slug) {
    if (slug.isEmpty()) {
        return;
    }
    QList<Conversation> rows = state().conversations;
    const auto listed = std::find_if(rows.begin(), rows.end(),
                                     [&](const Conversation& c) { return c.slug == slug; });
    if (listed != rows.end() && listed->unreadCount > 0) {
        listed->unreadCount = 0;
        setConversations(std::move(rows));
    }
    QCoro::Task<void> marking =
        repository_->markConversationRead(key_.companyId, listTypeName(), slug);
    Q_UNUSED(marking);
}

void ConversationListNotifier::setConversationUnreadBySlug(const QString& slug, int count) {
    if (slug.isEmpty()) {
        return;
    }
    QList<Conversation> rows = state().conversations;
    const auto listed = std::find_if(rows.begin(), rows.end(),
                                     [&](const Conversation& c) { return c.slug == slug; });
    if (listed == rows.end() || listed->unreadCount == count) {
        return;
    }
    listed->unreadCount = count;
    setConversations(std::move(rows));
}

QCoro::Task<Result<QJsonValue>> ConversationListNotifier::acceptInvitation(QString conversationId) {
    QCoro::Task<Result<QJsonValue>> answering = answerInvitation(std::move(conversationId), true);
    co_return co_await answering;
}

QCoro::Task<Result<QJsonValue>>
ConversationListNotifier::declineInvitation(QString conversationId) {
    QCoro::Task<Result<QJsonValue>> answering = answerInvitation(std::move(conversationId), false);
    co_return co_await answering;
}

QCoro::Task<Result<QJsonValue>> ConversationListNotifier::answerInvitation(QString conversationId,
                                                                           bool accept) {
    const LifetimeToken alive = guard();
    {
        ConversationListState next = state();
        (accept ? next.isAcceptingInvitation : next.isDecliningInvitation) = true;
        publish(std::move(next));
    }
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<Result<QJsonValue>> request = accept
                                                  ? repository->acceptInvitation(conversationId)
                                                  : repository->declineInvitation(conversationId);
    const Result<QJsonValue> result = co_await request;
    if (!alive) {
        co_return result;
    }
    if (result.isSuccess()) {
        listUpdateLog(accept ? QStringLiteral("Accept invitation result: true")
                             : QStringLiteral("Decline invitation result: true"));
        QCoro::Task<void> reloading = reloadFirstPage(false);
        co_await reloading;
    }
    if (alive) {
        ConversationListState next = state();
        (accept ? next.isAcceptingInvitation : next.isDecliningInvitation) = false;
        publish(std::move(next));
    }
    co_return result;
}

std::optional<QJsonObject> ConversationListNotifier::asMapBody(const QJsonValue& body) {
    if (body.isObject()) {
        return body.toObject();
    }
    if (body.isString() && !body.toString().isEmpty()) {
        const QJsonDocument decoded = QJsonDocument::fromJson(body.toString().toUtf8());
        if (decoded.isObject()) {
            return decoded.object();
        }
    }
    return std::nullopt;
}

std::optional<QString> ConversationListNotifier::extractSlug(const QJsonValue& body) {
    const std::optional<QJsonObject> map = asMapBody(body);
    if (!map) {
        return std::nullopt;
    }
    const QJsonValue data = map->value(QStringLiteral("data"));
    if (data.isObject() && data.toObject().value(QStringLiteral("slug")).isString()) {
        return data.toObject().value(QStringLiteral("slug")).toString();
    }
    if (map->value(QStringLiteral("slug")).isString()) {
        return map->value(QStringLiteral("slug")).toString();
    }
    return std::nullopt;
}

std::optional<QString> ConversationListNotifier::extractApiMessage(const QJsonValue& body) {
    const std::optional<QJsonObject> map = asMapBody(body);
    if (map && map->value(QStringLiteral("message")).isString()) {
        return map->value(QStringLiteral("message")).toString();
    }
    return std::nullopt;
}

QCoro::Task<CreateConversationOutcome>
ConversationListNotifier::createConversation(bool includeCompanyOwner, bool isExternalEnabled,
                                             QString name) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CreateConversationUseCase> create = createConversation_;
    QCoro::Task<Result<HttpResponse>> request =
        create->call(ConversationType::group, key_.companyId, conversationListTypeFilter(key_.type),
                     isExternalEnabled, includeCompanyOwner,
                     name.isEmpty() ? std::nullopt : std::optional<QString>(name));
    const Result<HttpResponse> result = co_await request;
    if (!alive) {
        co_return CreateConversationOutcome{};
    }
    if (const Failure* failure = result.failure()) {
        co_return CreateConversationOutcome{.error = failure->message, .slug = std::nullopt};
    }
    listUpdateLog(QStringLiteral("Create conversation result: true"));
    const QJsonValue body = result.success()->data.data;
    if (std::optional<QString> slug = extractSlug(body)) {
        co_return CreateConversationOutcome{.error = std::nullopt, .slug = std::move(slug)};
    }
    co_return CreateConversationOutcome{.error = extractApiMessage(body), .slug = std::nullopt};
}
