#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class CollectionRepository;
class ConversationRepository;

// A conversation found inside one of the company's collections.
struct CollectionChat {
    Collection collection;
    Conversation conversation;

    friend bool operator==(const CollectionChat&, const CollectionChat&) = default;
};

// Which collection holds a conversation, by its id or slug and an optional collection id
// (a hint that overrides the cache). The caches answer first; only the collection's detail
// is asked of the server. Never throws: a failure answers none.
class ResolveCollectionChatUseCase {
public:
    static constexpr char logName[] = "ResolveCollectionChatUseCase";

    ResolveCollectionChatUseCase(std::shared_ptr<ConversationRepository> conversations,
                                 std::shared_ptr<CollectionRepository> collections);
    virtual ~ResolveCollectionChatUseCase() = default;

    virtual QCoro::Task<std::optional<CollectionChat>> call(QString companyId,
                                                            std::optional<QString> conversationId,
                                                            std::optional<QString> slug,
                                                            std::optional<QString> collectionId);

private:
    std::shared_ptr<ConversationRepository> conversations_;
    std::shared_ptr<CollectionRepository> collections_;
};

extern const Provider<std::shared_ptr<ResolveCollectionChatUseCase>>
    resolveCollectionChatUseCaseProvider;
