/*
 * Forwards the comment calls of a thread to the remote data source and passes its results back,
 * failures included. Each method is a coroutine whose frame holds its own shared pointer to the
 * data source and the running task.
 */
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"

#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"

// Each call keeps the data source alive until it completes.

RecordCommentRepositoryImpl::RecordCommentRepositoryImpl(
    std::shared_ptr<RecordCommentRemoteDatasource> remote)
    : remote_(std::move(remote)) {
}

QCoro::Task<Result<QList<RecordComment>>>
RecordCommentRepositoryImpl::getComments(RecordCommentThread thread) {
    // The copy is made before the first suspension, and `remote_` is not used after it, so the
    // repository can be destroyed while the call is still waiting.
    const std::shared_ptr<RecordCommentRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<RecordComment>>> call = remote->getComments(std::move(thread));
    const Result<QList<RecordComment>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<RecordComment>>
RecordCommentRepositoryImpl::postComment(RecordCommentThread thread, QString content,
                                         std::optional<QString> parentId,
                                         QStringList attachmentIds) {
    // The arguments arrive by value and are moved on, so they must not be read after the call has
    // been made.
    const std::shared_ptr<RecordCommentRemoteDatasource> remote = remote_;
    QCoro::Task<Result<RecordComment>> call = remote->postComment(
        std::move(thread), std::move(content), std::move(parentId), std::move(attachmentIds));
    const Result<RecordComment> result = co_await call;
    co_return result;
}

QCoro::Task<Result<RecordComment>>
RecordCommentRepositoryImpl::editComment(RecordCommentThread thread, QString commentId,
                                         QString content) {
    // Thread, comment id and content are separate moves; the two texts have the same type, so
    // their order needs care.
    const std::shared_ptr<RecordCommentRemoteDatasource> remote = remote_;
    QCoro::Task<Result<RecordComment>> call =
        remote->editComment(std::move(thread), std::move(commentId), std::move(content));
    const Result<RecordComment> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<RecordCommentHistoryEntry>>>
RecordCommentRepositoryImpl::getHistory(RecordCommentThread thread) {
    // Same pattern as above: local owner first, then the task, then the wait.
    const std::shared_ptr<RecordCommentRemoteDatasource> remote = remote_;
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> call =
        remote->getHistory(std::move(thread));
    const Result<QList<RecordCommentHistoryEntry>> result = co_await call;
    co_return result;
}
