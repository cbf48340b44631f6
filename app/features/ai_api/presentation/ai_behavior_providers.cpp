/*
 * Loads the paged behaviour lists, single behaviours, quota options and avatars, and runs deletion
 * and user assignment. AiBehaviorsNotifier fetches the first page in build, and loadMore appends
 * the page that `nextPage_` points at. After a save or delete elsewhere, the local edits mend a
 * loaded list without a new fetch. The action notifiers set loading, await the call, check that
 * they are still alive and only then set the outcome. Failed fetches throw ApiMessageException,
 * except for the quota options, which fall back to an empty list.
 */
#include "features/ai_api/presentation/ai_behavior_providers.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "framework/state/keep_alive_link.h"
#include "framework/state/provider_container.h"

// Shared by build and loadMore. It uses read because loadMore runs outside build, where no
// dependency should be added; build watches the service itself. A failed Result is thrown, so both
// callers deal with exceptions only.
QCoro::Task<AiBehaviorsPage> AiBehaviorsNotifier::fetchPage(int page) {
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<Result<AiBehaviorsPage>> request =
        service->getAiBehaviors(page, status_ == AiBehaviorStatus::active);
    const Result<AiBehaviorsPage> result = co_await request;
    if (const auto* success = result.success()) {
        const AiBehaviorsPage fetched = success->data;
        co_return fetched;
    }
    throw ApiMessageException(result.failure()->message);
}

QCoro::Task<AiBehaviorsState> AiBehaviorsNotifier::build(Ref& ref) {
    // Watched for the dependency alone: a new service reloads the list from its first page.
    ref.watch(aiApiServiceProvider);
    // A rebuild can find the count of an earlier run here, say 4, so paging starts over before the
    // fetch.
    nextPage_ = 1;
    QCoro::Task<AiBehaviorsPage> fetching = fetchPage(1);
    const AiBehaviorsPage page = co_await fetching;
    // Counts on from the page the server reports, not from the one asked for: a reported page 1
    // gives 2.
    nextPage_ = int(page.meta.currentPage) + 1;
    co_return AiBehaviorsState{page.items, page.hasMore(), false, std::nullopt};
}

// Does nothing while a page is loading, after the last page, before the first load or after a
// failed page. The last case keeps repeated scroll events from sending the same failing request;
// retryLoadMore is the way out.
QCoro::Task<void> AiBehaviorsNotifier::loadMore() {
    const AsyncValue<AiBehaviorsState>& current = state();
    if (!current.hasValue() || current.value().isLoadingMore || !current.value().hasMore ||
        current.value().loadMoreError) {
        co_return;
    }
    // Copied before setData replaces the state that `current` refers to.
    const QList<AiBehavior> seen = current.value().items;
    AiBehaviorsState loading = current.value();
    loading.isLoadingMore = true;
    // Set before the await, so a second call during the fetch returns at the test above.
    setData(loading);
    const LifetimeToken alive = guard();
    // Fixed here because a rebuild during the fetch can reset `nextPage_`, and the log must name
    // the page that was asked for.
    const int page = nextPage_;
    std::optional<AiBehaviorsPage> fetched;
    QString error;
    // Failures become text in the state and do not leave the coroutine, so the items already shown
    // stay. An ApiMessageException brings its own message; for anything else the user gets the
    // handler's text and the log the exception's.
    try {
        QCoro::Task<AiBehaviorsPage> fetching = fetchPage(page);
        fetched = co_await fetching;
    } catch (const ApiMessageException& exception) {
        error = exception.message();
        devLogAs<AiBehaviorsNotifier>(
            QStringLiteral("loadMore failed on page %1: %2").arg(page).arg(error));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        error = ExceptionHandler::handleException(failure);
        devLogAs<AiBehaviorsNotifier>(
            QStringLiteral("loadMore failed on page %1: %2").arg(page).arg(exceptionText(failure)));
    }
    if (!alive) {
        co_return;
    }
    // Appends to what is held now, so a local edit made meanwhile stays.
    AiBehaviorsState next;
    next.items = state().hasValue() ? state().value().items : seen;
    // Only a fetched page moves `nextPage_`. If page 3 fails it stays 3, and a retry asks for page
    // 3 again.
    if (fetched) {
        nextPage_ = int(fetched->meta.currentPage) + 1;
        next.items.append(fetched->items);
        next.hasMore = fetched->hasMore();
    } else {
        // `hasMore` is kept, or true without a state, since loadMore would refuse the retry if it
        // were false.
        next.hasMore = state().hasValue() ? state().value().hasMore : true;
        next.loadMoreError = error;
    }
    next.isLoadingMore = false;
    setData(std::move(next));
}

QCoro::Task<void> AiBehaviorsNotifier::retryLoadMore() {
    if (!state().hasValue() || !state().value().loadMoreError) {
        co_return;
    }
    AiBehaviorsState cleared = state().value();
    // The error has to go first, because loadMore returns at once while one is set.
    cleared.loadMoreError.reset();
    setData(std::move(cleared));
    QCoro::Task<void> loading = loadMore();
    co_await loading;
}

// Skips the edit when no settled list is held, as a first load or reload brings its own items from
// the server. A running loadMore does not block it: that is marked inside the data by
// `isLoadingMore`, not by isLoading.
void AiBehaviorsNotifier::patch(const std::function<void(QList<AiBehavior>&)>& change) {
    if (!state().hasValue() || state().isLoading() || state().hasError()) {
        return;
    }
    AiBehaviorsState next = state().value();
    change(next.items);
    setData(std::move(next));
}

// Does not look for the same id in the list, so use it for new behaviours only.
void AiBehaviorsNotifier::addLocally(const AiBehavior& behavior) {
    patch([&behavior](QList<AiBehavior>& items) { items.prepend(behavior); });
}

// Keeps the item's position. An id that is not loaded changes nothing, so a behaviour on a later
// page is not added early.
void AiBehaviorsNotifier::replaceLocally(const AiBehavior& behavior) {
    patch([&behavior](QList<AiBehavior>& items) {
        for (AiBehavior& item : items) {
            if (item.id == behavior.id) {
                item = behavior;
            }
        }
    });
}

void AiBehaviorsNotifier::removeLocally(const QString& id) {
    patch([&id](QList<AiBehavior>& items) {
        items.removeIf([&id](const AiBehavior& item) { return item.id == id; });
    });
}

// One notifier per status, so the active and inactive lists page and fail apart from each other.
const AsyncNotifierProviderFamily<AiBehaviorsNotifier, AiBehaviorStatus>
    aiBehaviorsProvider({.name = "aiBehaviors", .autoDispose = true});

const NotifierProvider<ValueNotifier<QString>>
    aiBehaviorSearchQueryProvider({.name = "aiBehaviorSearchQuery", .autoDispose = true});
const NotifierProvider<AiBehaviorShowActiveNotifier>
    aiBehaviorShowActiveProvider({.name = "aiBehaviorShowActive", .autoDispose = true});
const NotifierProvider<ValueNotifier<bool>>
    aiBehaviorSearchExpandedProvider({.name = "aiBehaviorSearchExpanded", .autoDispose = true});

// A failed call gives an empty list and no error. Every key then resolves to no quota.
QCoro::Task<QList<QuotaOption>> QuotaOptionsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<QList<QuotaOption>>> request = service->getQuotaOptions();
    const Result<QList<QuotaOption>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<QuotaOption> options = success->data;
        co_return options;
    }
    co_return QList<QuotaOption>{};
}

const AsyncNotifierProvider<QuotaOptionsNotifier> quotaOptionsProvider({.name = "quotaOptions",
                                                                        .autoDispose = true});

// Never starts a fetch: without the provider, before its first value or after a failure the list
// is empty. Something else has to keep quotaOptionsProvider watched while the form needs its
// numbers.
QList<QuotaOption> loadedQuotaOptions(ProviderContainer& container) {
    if (!container.exists(quotaOptionsProvider)) {
        return {};
    }
    const AsyncValue<QList<QuotaOption>>& options = container.read(quotaOptionsProvider).state();
    return options.hasValue() ? options.value() : QList<QuotaOption>{};
}

// Loads the behaviour `id_` and throws on failure, so there is no half-filled behaviour to seed a
// form from.
QCoro::Task<AiBehavior> AiBehaviorDetailNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<AiBehavior>> request = service->getAiBehaviorDetail(id_);
    const Result<AiBehavior> result = co_await request;
    if (const auto* success = result.success()) {
        const AiBehavior behavior = success->data;
        co_return behavior;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<AiBehaviorDetailNotifier, QString>
    aiBehaviorDetailProvider({.name = "aiBehaviorDetail", .autoDispose = true});

QCoro::Task<bool> AiBehaviorDeleteNotifier::deleteBehavior(QString id) {
    // Keeps the notifier until the list is patched, even if the dialog that started the deletion
    // closes first.
    KeepAliveLink hold = ref().keepAlive();
    const LifetimeToken alive = guard();
    setState({true, std::nullopt});
    ProviderContainer& container = ref().container();
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<Result<bool>> request = service->deleteAiBehavior(id);
    const Result<bool> result = co_await request;
    if (!alive) {
        co_return false;
    }
    // The list is changed only after the server agreed, so a failed deletion leaves the item in
    // place.
    if (const Failure* failure = result.failure()) {
        setState({false, failure->message});
        co_return false;
    }
    // The inactive list shows the behaviour on its next load.
    if (container.exists(aiBehaviorsProvider(AiBehaviorStatus::active))) {
        container.read(aiBehaviorsProvider(AiBehaviorStatus::active)).removeLocally(id);
    }
    setState({false, std::nullopt});
    co_return true;
}

// Clears the message alone; a deletion under way stays marked as loading.
void AiBehaviorDeleteNotifier::clearError() {
    setState({state().isLoading, std::nullopt});
}

const NotifierProvider<AiBehaviorDeleteNotifier>
    aiBehaviorDeleteProvider({.name = "aiBehaviorDelete", .autoDispose = true});

// The common end of `submit` and `detach`. It takes the task by value and so owns it until the
// result is in, and it clears the loading mark they set, on success and on failure.
QCoro::Task<bool> AiBehaviorAssignUsersNotifier::finish(QCoro::Task<Result<bool>> call) {
    const LifetimeToken alive = guard();
    const Result<bool> result = co_await call;
    if (!alive) {
        co_return false;
    }
    // A successful call that carries false also counts as failed. It has no Failure to quote, so
    // the general message is shown.
    if (const auto* success = result.success(); success && success->data) {
        setState({false, std::nullopt});
        co_return true;
    }
    const Failure* failure = result.failure();
    setState({false, failure ? failure->message
                             : QString::fromLatin1(ExceptionHandler::somethingWentWrong)});
    co_return false;
}

QCoro::Task<bool> AiBehaviorAssignUsersNotifier::submit(QString behaviorId, QStringList userIds) {
    // One change at a time: a second would repeat the assignment.
    if (state().isLoading) {
        co_return false;
    }
    setState({true, std::nullopt});
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<bool> finishing = finish(service->assignAiBehaviorUsers(behaviorId, userIds));
    co_return co_await finishing;
}

// Shares the loading mark with `submit`, so a detach is refused while an assignment runs, and the
// other way round.
QCoro::Task<bool> AiBehaviorAssignUsersNotifier::detach(QString behaviorId, QString userId) {
    if (state().isLoading) {
        co_return false;
    }
    setState({true, std::nullopt});
    const std::shared_ptr<AiApiService> service = ref().read(aiApiServiceProvider);
    QCoro::Task<bool> finishing = finish(service->detachAiBehaviorUser(behaviorId, userId));
    co_return co_await finishing;
}

// Leaves `isLoading` as it is, since that mark is what refuses a second change.
void AiBehaviorAssignUsersNotifier::clearError() {
    setState({state().isLoading, std::nullopt});
}

const NotifierProvider<AiBehaviorAssignUsersNotifier>
    aiBehaviorAssignUsersProvider({.name = "aiBehaviorAssignUsers", .autoDispose = true});

// Throws on failure, unlike the quota options, so watchers can tell a failed load from an empty
// set of avatars.
QCoro::Task<QList<AiAvatar>> AiAvatarsNotifier::build(Ref& ref) {
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<QList<AiAvatar>>> request = service->getAvatars();
    const Result<QList<AiAvatar>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<AiAvatar> avatars = success->data;
        co_return avatars;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<AiAvatarsNotifier> aiAvatarsProvider({.name = "aiAvatars",
                                                                  .autoDispose = true});
