/*
 * Keeps the full tag list in memory and carries creates and renames to the repository. The three
 * calls share one path: mark the state, take a local repository and a guard, await the answer,
 * stop if the notifier is gone, then build the next state from state() as it is after the wait. A
 * successful create or rename updates this list first and then runs onChanged_, which invalidates
 * the page lists of all search texts.
 */
#include "features/knowledge/presentation/providers/knowledge_tag_store_notifier.h"

#include "core/logging/dev_log.h"
#include "features/knowledge/domain/repositories/knowledge_tag_repository.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <QMetaObject>

KnowledgeTagStoreState KnowledgeTagStoreNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeTagRepositoryProvider);
    onChanged_ = [&container = ref.container()] {
        container.invalidate(knowledgeTagPageListProvider);
    };
    // Queued because fetchTags starts by reading and setting the state that build is about to
    // return. If the lifetime object goes first, Qt drops the call.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this] {
            QCoro::Task<void> fetching = fetchTags();
            Q_UNUSED(fetching);
        },
        Qt::QueuedConnection);
    return {};
}

QCoro::Task<void> KnowledgeTagStoreNotifier::fetchTags() {
    KnowledgeTagStoreState cleared = state();
    cleared.error.reset();
    setState(cleared);
    const std::shared_ptr<KnowledgeTagRepository> repository = repository_;
    const LifetimeToken alive = guard();
    // No page is named: the whole list is asked for in one answer.
    QCoro::Task<Result<PaginatedKnowledgeTags>> call = repository->getTags({.paginate = false});
    const Result<PaginatedKnowledgeTags> result = co_await std::move(call);
    if (!alive) {
        co_return;
    }
    // Read after the wait, so an isSaving set by a create or rename in the meantime is kept. On
    // failure the tags already held stay as well.
    KnowledgeTagStoreState next = state();
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeTagStoreNotifier>(
            QStringLiteral("Fetch knowledge tags error: %1").arg(failure->message));
        next.error = failure->message;
    } else {
        next.tags = result.success()->data.tags;
        devLogAs<KnowledgeTagStoreNotifier>(
            QStringLiteral("Knowledge tags fetched: %1").arg(next.tags.size()));
    }
    setState(std::move(next));
}

QCoro::Task<std::optional<KnowledgeTag>> KnowledgeTagStoreNotifier::createTag(QString name) {
    setState({.tags = state().tags, .isSaving = true, .error = std::nullopt});
    const std::shared_ptr<KnowledgeTagRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgeTag>> call = repository->createTag(name.trimmed());
    const Result<KnowledgeTag> result = co_await std::move(call);
    if (!alive) {
        // This none comes without a message, since there is no state left to put one in.
        co_return std::nullopt;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeTagStoreNotifier>(
            QStringLiteral("Create knowledge tag error: %1").arg(failure->message));
        setState({.tags = state().tags, .isSaving = false, .error = failure->message});
        co_return std::nullopt;
    }
    const KnowledgeTag created = result.success()->data;
    // With tags a and b held, a new c gives c, a, b. The error is not named and so becomes none.
    setState({.tags = QList<KnowledgeTag>{created} + state().tags, .isSaving = false});
    // The call runs on a copy, so the function object survives even if the invalidation replaces
    // onChanged_ or ends this notifier. What follows uses only locals.
    const std::function<void()> changed = onChanged_;
    changed();
    devLogAs<KnowledgeTagStoreNotifier>(
        QStringLiteral("Knowledge tag created: %1").arg(name.trimmed()));
    co_return created;
}

// False stands for a failed rename, with the message in the state, and also for a notifier that
// ended during the wait. The id is held by value because it is needed after the wait.
QCoro::Task<bool> KnowledgeTagStoreNotifier::updateTag(QString id, QString name) {
    setState({.tags = state().tags, .isSaving = true, .error = std::nullopt});
    const std::shared_ptr<KnowledgeTagRepository> repository = repository_;
    const LifetimeToken alive = guard();
    QCoro::Task<Result<KnowledgeTag>> call = repository->updateTag(id, name.trimmed());
    const Result<KnowledgeTag> result = co_await std::move(call);
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeTagStoreNotifier>(
            QStringLiteral("Update knowledge tag error: %1").arg(failure->message));
        setState({.tags = state().tags, .isSaving = false, .error = failure->message});
        co_return false;
    }
    const KnowledgeTag renamed = result.success()->data;
    QList<KnowledgeTag> tags = state().tags;
    // The tag is replaced where it stands, by the repository's answer and not by the typed name,
    // so the order is kept. If no held tag has the id, the list stays as it is, but the page lists
    // are still invalidated.
    for (KnowledgeTag& tag : tags) {
        if (tag.id == id) {
            tag = renamed;
        }
    }
    setState({.tags = tags, .isSaving = false});
    const std::function<void()> changed = onChanged_;
    changed();
    devLogAs<KnowledgeTagStoreNotifier>(
        QStringLiteral("Knowledge tag updated: %1").arg(name.trimmed()));
    co_return true;
}

void KnowledgeTagStoreNotifier::clearError() {
    // Without a message there is nothing to change, so setState is not called.
    if (state().error) {
        KnowledgeTagStoreState next = state();
        next.error.reset();
        setState(std::move(next));
    }
}
