/*
 * Fetches one entry by id and turns the repository's Result into what an async notifier works
 * with: the entry as the return value, or an exception carrying the failure's message.
 */
#include "features/knowledge/presentation/providers/knowledge_detail_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/state/ref.h"

QCoro::Task<Knowledge> KnowledgeDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<KnowledgeRepository> repository = ref.watch(knowledgeRepositoryProvider);
    QCoro::Task<Result<Knowledge>> loading = repository->getKnowledge(id_);
    const Result<Knowledge> result = co_await std::move(loading);
    if (const Success<Knowledge>* success = result.success()) {
        const Knowledge entry = success->data;
        co_return entry;
    }
    // Reached only without a success, so failure() is read here unchecked.
    throw ApiMessageException(result.failure()->message);
}
