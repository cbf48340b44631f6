/*
 * Runs the create and rename requests and publishes their progress as TagFormState. Each save sets
 * loading, awaits the repository, then either stores the failure message or clears the state and
 * invalidates tagListProvider. The outcome also goes back to the awaiting caller, so the form
 * learns of success from the return value and of loading and errors by listening.
 */
#include "features/tag/presentation/offered/tag_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/tag/domain/repositories/tag_repository.h"
#include "features/tag/presentation/providers/tag_list_notifier.h"
#include "features/tag/presentation/providers/tag_providers.h"

#include "framework/state/keep_alive_link.h"
#include "framework/state/ref.h"

TagFormState TagFormNotifier::build(Ref&) {
    return TagFormState{};
}

QCoro::Task<std::optional<Tag>> TagFormNotifier::createTag(QString name) {
    // Taken before the await, so that the code after it can tell whether the notifier is still
    // alive; setState and ref() must not be used once it is not.
    const LifetimeToken alive = guard();
    // This also clears an earlier error: a retry goes from {false, "message"} to {true, none}.
    setState(state().copyWith(true));
    // Released when this frame ends, a throw included.
    KeepAliveLink hold = ref().keepAlive();
    const std::shared_ptr<TagRepository> repository = ref().read(tagRepositoryProvider);
    QCoro::Task<Result<Tag>> saving = repository->createTag(name);
    const Result<Tag> saved = co_await saving;
    if (!alive) {
        // The session went: nobody is left to tell.
        co_return std::nullopt;
    }
    if (const auto* failure = saved.failure()) {
        setState(state().copyWith(false, failure->message));
        devLogAs<TagFormNotifier>(QStringLiteral("Create tag error: ") + failure->message);
        co_return std::nullopt;
    }
    setState(state().copyWith(false));
    // Only a success reaches this point, so a failed save does not cause a refetch.
    ref().invalidate(tagListProvider);
    co_return saved.success()->data;
}

QCoro::Task<bool> TagFormNotifier::updateTag(QString id, QString name) {
    const LifetimeToken alive = guard();
    setState(state().copyWith(true));
    // Keeps the autoDispose provider from being dropped if the form closes during the request.
    KeepAliveLink hold = ref().keepAlive();
    const std::shared_ptr<TagRepository> repository = ref().read(tagRepositoryProvider);
    QCoro::Task<Result<Tag>> saving = repository->updateTag(id, name);
    const Result<Tag> saved = co_await saving;
    if (!alive) {
        co_return false;
    }
    if (const auto* failure = saved.failure()) {
        setState(state().copyWith(false, failure->message));
        devLogAs<TagFormNotifier>(QStringLiteral("Update tag error: ") + failure->message);
        co_return false;
    }
    setState(state().copyWith(false));
    ref().invalidate(tagListProvider);
    co_return true;
}

const NotifierProvider<TagFormNotifier> tagFormProvider({.name = "tagForm", .autoDispose = true});
