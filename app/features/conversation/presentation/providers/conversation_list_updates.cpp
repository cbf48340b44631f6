// The row operations of a conversation list: socket changes, badges, invitations and group
// creation.
#include "core/logging/dev_log.h"
#include "features/conversation/domain/entities/conversation_type.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/domain/usecases/create_conversation_use_case.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_notifier.h"
#include "framework/state/ref.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// What a row adds to the unread total, as ConversationUnreadTotals counts it.
int unreadOf(const Conversation& row) {
    return row.participantStatus == ParticipantStatus::pending ? 0 : row.unreadCount;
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

qsizetype ConversationListNotifier::indexOfId(const QString& id) {
    if (rowIndex_ == RowIndex::stale) {
        indexRows();
    }
    const QList<Conversation>& rows = state().conversations;
    if (rowIndex_ == RowIndex::exact) {
        const auto time = timeOfId_.constFind(id);
        if (time == timeOfId_.constEnd()) {
            return -1;
        }
        // The rows are newest first: the row is among those of its time.
        const qint64 ms = time->toMSecsSinceEpoch();
        for (qsizetype i = sortedInsertIndexDesc(rows, *time);
             i < rows.size() && rows.at(i).updatedAt.toMSecsSinceEpoch() == ms; ++i) {
            if (rows.at(i).id == id) {
                return i;
            }
        }
    }
    // Ambiguous, or times the search cannot order (an invalid one).
    const auto listed =
        std::find_if(rows.begin(), rows.end(), [&](const Conversation& c) { return c.id == id; });
    return listed == rows.end() ? -1 : listed - rows.begin();
}

qsizetype ConversationListNotifier::indexOfSlug(const QString& slug) {
    if (rowIndex_ == RowIndex::stale) {
        indexRows();
    }
    if (rowIndex_ == RowIndex::exact) {
        const auto id = idOfSlug_.constFind(slug);
        return id == idOfSlug_.constEnd() ? -1 : indexOfId(*id);
    }
    const QList<Conversation>& rows = state().conversations;
    const auto listed = std::find_if(rows.begin(), rows.end(),
                                     [&](const Conversation& c) { return c.slug == slug; });
    return listed == rows.end() ? -1 : listed - rows.begin();
}

void ConversationListNotifier::indexRows() {
    timeOfId_.clear();
    idOfSlug_.clear();
    rowIndex_ = RowIndex::exact;
    const QList<Conversation>& rows = state().conversations;
    timeOfId_.reserve(rows.size());
    idOfSlug_.reserve(rows.size());
    for (const Conversation& row : rows) {
        indexRow(row);
        if (rowIndex_ != RowIndex::exact) {
            return;
        }
    }
}

void ConversationListNotifier::indexRow(const Conversation& row) {
    if (rowIndex_ != RowIndex::exact) {
        return;
    }
    // Rows without a slug are never looked up by it.
    const bool slugged = !row.slug.isEmpty();
    if (timeOfId_.contains(row.id) || (slugged && idOfSlug_.contains(row.slug))) {
        rowIndex_ = RowIndex::ambiguous;
        timeOfId_.clear();
        idOfSlug_.clear();
        return;
    }
    timeOfId_.insert(row.id, row.updatedAt);
    if (slugged) {
        idOfSlug_.insert(row.slug, row.id);
    }
}

void ConversationListNotifier::unindexRow(const Conversation& row) {
    if (rowIndex_ != RowIndex::exact) {
        return;
    }
    timeOfId_.remove(row.id);
    idOfSlug_.remove(row.slug);
}

QList<Conversation> ConversationListNotifier::takeRows() {
    // The state is the base's; only this notifier writes it, and publishRowChange() puts a
    // whole state back before anyone reads it again.
    return std::move(const_cast<ConversationListState&>(state()).conversations);
}

void ConversationListNotifier::publishRowChange(QList<Conversation> rows,
                                                const Conversation* entered) {
    ConversationListState next = state();
    next.conversations = std::move(rows);
    next.error.reset();
    setState(std::move(next));
    // Every row listed before went through the confidentiality record already.
    if (entered) {
        ref().read(conversationConfidentialityProvider).hydrate({*entered});
    }
}

void ConversationListNotifier::removeListedRowAt(qsizetype at) {
    const Conversation& listed = state().conversations.at(at);
    unindexRow(listed);
    unreadTotal_ -= unreadOf(listed);
    QList<Conversation> rows = takeRows();
    rows.remove(at);
    publishRowChange(std::move(rows), nullptr);
}

void ConversationListNotifier::addConversationFromSocket(const Conversation& conversation) {
    if (indexOfId(conversation.id) >= 0) {
        return;
    }
    QList<Conversation> rows = takeRows();
    rows.insert(sortedInsertIndexDesc(rows, conversation.updatedAt), conversation);
    indexRow(conversation);
    unreadTotal_ += unreadOf(conversation);
    publishRowChange(std::move(rows), &conversation);
}

void ConversationListNotifier::updateConversationFromSocket(const Conversation& conversation,
                                                            bool keepUnread) {
    if (conversation.isArchived) {
        removeConversationById(conversation.id);
        return;
    }
    const qsizetype at = indexOfId(conversation.id);
    if (at < 0) {
        return;
    }
    const Conversation& listed = state().conversations.at(at);
    Conversation merged = conversation;
    if (!merged.creatorId) {
        merged.creatorId = listed.creatorId;
    }
    if (!merged.reporterId && listed.reporterId) {
        merged.reporterId = listed.reporterId;
    }
    // A socket update never makes a conversation non-confidential.
    if (listed.isConfidential && !merged.isConfidential) {
        merged.isConfidential = true;
    }
    if (keepUnread) {
        merged.unreadCount = listed.unreadCount;
    }
    unindexRow(listed);
    unreadTotal_ -= unreadOf(listed);
    QList<Conversation> rows = takeRows();
    rows.remove(at);
    rows.insert(sortedInsertIndexDesc(rows, merged.updatedAt), merged);
    indexRow(merged);
    unreadTotal_ += unreadOf(merged);
    publishRowChange(std::move(rows), &merged);
}

void ConversationListNotifier::removeConversationBySlug(const QString& slug) {
    if (slug.isEmpty()) {
        return;
    }
    const qsizetype at = indexOfSlug(slug);
    if (at < 0) {
        return;
    }
    if (rowIndex_ == RowIndex::exact) {
        // The only row of that slug.
        removeListedRowAt(at);
    } else {
        QList<Conversation> rows = state().conversations;
        rows.removeIf([&](const Conversation& c) { return c.slug == slug; });
        setConversations(std::move(rows));
    }
    QCoro::Task<void> deleting =
        repository_->deleteCachedConversationBySlug(key_.companyId, listTypeName(), slug);
    Q_UNUSED(deleting);
}

void ConversationListNotifier::removeConversationById(const QString& id) {
    if (id.isEmpty()) {
        return;
    }
    const qsizetype at = indexOfId(id);
    if (at >= 0 && rowIndex_ == RowIndex::exact) {
        removeListedRowAt(at);
    } else if (at >= 0) {
        QList<Conversation> rows = state().conversations;
        rows.removeIf([&](const Conversation& c) { return c.id == id; });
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
    const qsizetype at = indexOfSlug(slug);
    if (at >= 0 && state().conversations.at(at).unreadCount > 0) {
        setUnreadAt(at, 0);
    }
    QCoro::Task<void> marking =
        repository_->markConversationRead(key_.companyId, listTypeName(), slug);
    Q_UNUSED(marking);
}

void ConversationListNotifier::setConversationUnreadBySlug(const QString& slug, int count) {
    if (slug.isEmpty()) {
        return;
    }
    const qsizetype at = indexOfSlug(slug);
    if (at < 0 || state().conversations.at(at).unreadCount == count) {
        return;
    }
    setUnreadAt(at, count);
}

void ConversationListNotifier::setUnreadAt(qsizetype at, int count) {
    unreadTotal_ -= unreadOf(state().conversations.at(at));
    QList<Conversation> rows = takeRows();
    rows[at].unreadCount = count;
    unreadTotal_ += unreadOf(rows.at(at));
    publishRowChange(std::move(rows), nullptr);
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
        devLogAs<ConversationListNotifier>(accept
                                               ? QStringLiteral("Accept invitation result: true")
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
    devLogAs<ConversationListNotifier>(QStringLiteral("Create conversation result: true"));
    const QJsonValue body = result.success()->data.data;
    if (std::optional<QString> slug = extractSlug(body)) {
        co_return CreateConversationOutcome{.error = std::nullopt, .slug = std::move(slug)};
    }
    co_return CreateConversationOutcome{.error = extractApiMessage(body), .slug = std::nullopt};
}
