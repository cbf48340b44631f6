/*
 * Declares the comment repository that callers reach through its abstract interface, so they need
 * not know the data source behind it.
 */
#pragma once

#include "features/request_ticket/domain/repositories/record_comment_repository.h"

#include <memory>

// A forward declaration is enough for the shared pointer member and keeps the data source's header
// out of this one.
class RecordCommentRemoteDatasource;

// Hands every call to the one remote data source unchanged.
class RecordCommentRepositoryImpl final : public RecordCommentRepository {
public:
    explicit RecordCommentRepositoryImpl(std::shared_ptr<RecordCommentRemoteDatasource> remote);

    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread thread) override;
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread thread, QString content,
                                                   std::optional<QString> parentId,
                                                   QStringList attachmentIds) override;
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread thread, QString commentId,
                                                   QString content) override;
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>>
    getHistory(RecordCommentThread thread) override;

private:
    // Must not be null, as the calls use it without a check. Each running call holds a further
    // reference.
    std::shared_ptr<RecordCommentRemoteDatasource> remote_;
};
