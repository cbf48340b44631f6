/*
 * Loads a thread's comments and its edit history through one shared repository, each in its own
 * notifier per thread. The two are tied by a load count: the comments notifier raises it when a
 * load starts, and the history watches that number rather than the comments themselves. A failure
 * in either is thrown as an ApiMessageException.
 */
#include "features/request_ticket/presentation/record_comment_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "framework/state/provider_family.h"
#include "framework/state/ref.h"
#include "shared/env.h"

namespace {

// The REST client of the comment threads; private to the repository below.
const Provider<std::shared_ptr<RecordCommentRemoteDatasource>> recordCommentDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<RecordCommentRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "recordCommentDatasource"});

} // namespace

const Provider<std::shared_ptr<RecordCommentRepository>> recordCommentRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<RecordCommentRepository> {
        // Built once and shared by the threads, as this provider takes no thread and is not
        // auto-disposed.
        return std::make_shared<RecordCommentRepositoryImpl>(
            ref.watch(recordCommentDatasourceProvider));
    },
    {.name = "recordCommentRepository"});

QCoro::Task<QList<RecordComment>> RecordCommentsNotifier::build(Ref& ref) {
    // Raised before the await, so the new count can be seen while the load is still running, and
    // it stands even if the load then fails.
    ++loads_;
    const std::shared_ptr<RecordCommentRepository> repository =
        ref.watch(recordCommentRepositoryProvider);
    QCoro::Task<Result<QList<RecordComment>>> loading = repository->getComments(thread_);
    const Result<QList<RecordComment>> result = co_await loading;
    if (const auto* success = result.success()) {
        QList<RecordComment> comments = success->data;
        co_return comments;
    }
    // Reached only when there is no success, so the failure is read without a further check.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<RecordCommentsNotifier, RecordCommentThread>
    recordCommentsProvider({.name = "recordComments", .autoDispose = true});

namespace {

// Which load of the thread's comments is under way: it changes when a reload begins and not
// again when that load ends, so the history loads once per reload of the comments.
const ProviderFamily<int, RecordCommentThread> recordCommentsLoadProvider(
    [](Ref& ref, const RecordCommentThread& thread) {
        // Passing on a plain number filters the updates: a reload moves it from 2 to 3, and the
        // comments arriving later leave it at 3, so nothing new is signalled.
        return ref.watch(recordCommentsProvider(thread)).loadCount();
    },
    {.name = "recordCommentsLoad", .autoDispose = true});

} // namespace

QCoro::Task<QList<RecordCommentHistoryEntry>> RecordCommentHistoryNotifier::build(Ref& ref) {
    // Watched for its reloads only: a new comment or an edit adds history entries.
    ref.watch(recordCommentsLoadProvider(thread_));
    const std::shared_ptr<RecordCommentRepository> repository =
        ref.watch(recordCommentRepositoryProvider);
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> loading = repository->getHistory(thread_);
    const Result<QList<RecordCommentHistoryEntry>> result = co_await loading;
    if (const auto* success = result.success()) {
        QList<RecordCommentHistoryEntry> entries = success->data;
        co_return entries;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProviderFamily<RecordCommentHistoryNotifier, RecordCommentThread>
    recordCommentHistoryProvider({.name = "recordCommentHistory", .autoDispose = true});

// Counts each comment plus its direct replies: three comments with 2, 0 and 1 replies give 3 + 3 =
// 6. Replies nested deeper are not counted, and an empty list gives 0.
int recordCommentCount(const QList<RecordComment>& comments) {
    int count = 0;
    for (const RecordComment& comment : comments) {
        count += 1 + static_cast<int>(comment.replies.size());
    }
    return count;
}
