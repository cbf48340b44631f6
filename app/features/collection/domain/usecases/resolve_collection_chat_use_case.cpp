/*
 * Finds the collection a conversation belongs to by moving from cheap sources to dear ones: the
 * cached membership, then the cached collection list, then the collection's detail from the
 * repository. The first stage settles which collection id to work with and perhaps the
 * conversation itself. The second can finish only if both are known; otherwise the third loads the
 * collection and searches its conversations.
 */
#include "features/collection/domain/usecases/resolve_collection_chat_use_case.h"

#include "core/logging/dev_log.h"
#include "features/collection/domain/repositories/collection_repository.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/domain/repositories/conversation_repository.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <utility>

ResolveCollectionChatUseCase::ResolveCollectionChatUseCase(
    std::shared_ptr<ConversationRepository> conversations,
    std::shared_ptr<CollectionRepository> collections)
    : conversations_(std::move(conversations)), collections_(std::move(collections)) {
}

QCoro::Task<std::optional<CollectionChat>>
ResolveCollectionChatUseCase::call(QString companyId, std::optional<QString> conversationId,
                                   std::optional<QString> slug,
                                   std::optional<QString> collectionId) {
    // Copies held in the coroutine frame keep both repositories alive across the awaits, even if
    // this use case is destroyed meanwhile; no member is touched after the first suspension.
    const auto conversations = conversations_;
    const auto collections = collections_;
    QCoro::Task<std::optional<ConversationCollectionMembership>> finding =
        conversations->findCachedCollectionMembership(companyId, conversationId, slug);
    const std::optional<ConversationCollectionMembership> membership = co_await std::move(finding);

    std::optional<QString> workingId;
    std::optional<Conversation> workingConversation;
    if (collectionId && !collectionId->isEmpty()) {
        workingId = *collectionId;
        // With a collection id given, the cached conversation counts only if the cache places it
        // in that same collection. Given B while the cache says A, B is kept as the id and the
        // conversation is looked up in B's detail.
        if (membership && membership->collectionId == *collectionId && membership->conversation) {
            workingConversation = *membership->conversation;
        }
    } else if (membership) {
        workingId = membership->collectionId;
        if (membership->conversation) {
            workingConversation = *membership->conversation;
        }
    }
    if (!workingId) {
        co_return std::nullopt;
    }

    QCoro::Task<QList<Collection>> reading = collections->getCachedCollections(companyId);
    const QList<Collection> cached = co_await std::move(reading);
    for (const Collection& collection : cached) {
        // A cached collection alone is not enough; without the conversation the detail has to
        // supply it.
        if (collection.id == *workingId && workingConversation) {
            co_return CollectionChat{collection, *workingConversation};
        }
    }

    QCoro::Task<Result<CollectionWithChats>> loading = collections->getCollectionDetail(*workingId);
    const Result<CollectionWithChats> detail = co_await std::move(loading);
    if (const Failure* failure = detail.failure()) {
        devLogAs<ResolveCollectionChatUseCase>(QStringLiteral("Collection ") + *workingId +
                                               QStringLiteral(" detail failed: ") +
                                               failure->message);
        co_return std::nullopt;
    }
    const CollectionWithChats& found = detail.success()->data;
    // An empty string counts as absent, just like a missing value, so with neither key usable the
    // answer is none.
    const bool byId = conversationId && !conversationId->isEmpty();
    const bool bySlug = slug && !slug->isEmpty();
    // By id first; failing that, by slug.
    if (byId) {
        for (const ConversationModel& conversation : found.conversations) {
            if (conversation.id == *conversationId) {
                co_return CollectionChat{found.collection, conversation};
            }
        }
    }
    if (bySlug) {
        for (const ConversationModel& conversation : found.conversations) {
            if (conversation.slug == *slug) {
                co_return CollectionChat{found.collection, conversation};
            }
        }
    }
    co_return std::nullopt;
}

const Provider<std::shared_ptr<ResolveCollectionChatUseCase>> resolveCollectionChatUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<ResolveCollectionChatUseCase>(
            ref.watch(conversationRepositoryProvider), ref.watch(collectionRepositoryProvider));
    },
    {.name = "resolveCollectionChatUseCase"});
