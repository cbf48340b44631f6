#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/domain/entities/conversation.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// A conversation found inside one of the company's collections.
struct CollectionChat {
    Collection collection;
    Conversation conversation;

    friend bool operator==(const CollectionChat&, const CollectionChat&) = default;
};

// Which collection holds a conversation, by its id or slug and an optional collection id.
// Until the collections feature keeps its memberships nothing is known, so the answer is
// always none and callers take their plain path.
class ResolveCollectionChatUseCase {
public:
    virtual ~ResolveCollectionChatUseCase() = default;

    virtual QCoro::Task<std::optional<CollectionChat>> call(QString companyId,
                                                            std::optional<QString> conversationId,
                                                            std::optional<QString> slug,
                                                            std::optional<QString> collectionId);
};

extern const Provider<std::shared_ptr<ResolveCollectionChatUseCase>>
    resolveCollectionChatUseCaseProvider;
