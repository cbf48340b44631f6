#include "features/collection/domain/usecases/resolve_collection_chat_use_case.h"

QCoro::Task<std::optional<CollectionChat>>
ResolveCollectionChatUseCase::call(QString, std::optional<QString>, std::optional<QString>,
                                   std::optional<QString>) {
    co_return std::nullopt;
}

const Provider<std::shared_ptr<ResolveCollectionChatUseCase>> resolveCollectionChatUseCaseProvider(
    [](Ref&) { return std::make_shared<ResolveCollectionChatUseCase>(); },
    {.name = "resolveCollectionChatUseCase"});
