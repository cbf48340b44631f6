#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_history_entry.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The REST client of the ticket and task comment threads. Only 200 and 201 are successes;
// another delivered status gives the operation's fixed text, and anything thrown while
// sending or reading gives ExceptionHandler's text.
class RecordCommentRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "RecordCommentRemoteDatasource";

    static constexpr char fetchCommentsFailed[] = "Failed to fetch comments";
    static constexpr char fetchHistoryFailed[] = "Failed to fetch comment history";
    // A write's fixed text is its label and " failed".
    static constexpr char postCommentLabel[] = "Post comment";
    static constexpr char postReplyLabel[] = "Post reply";
    static constexpr char editCommentLabel[] = "Edit comment";

    explicit RecordCommentRemoteDatasource(BaseAPIService& service);

    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread thread);
    // Sends "content" unchanged, "parent_id" only for a reply, then "attachment_ids[i]".
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread thread, QString content,
                                                   std::optional<QString> parentId,
                                                   QStringList attachmentIds);
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread thread, QString commentId,
                                                   QString content);
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> getHistory(RecordCommentThread thread);

    // "/work-requests/<id>/comments" or "/tasks/<id>/comments", the id encoded.
    static QString threadPath(const RecordCommentThread& thread);
    // The thread path, "/" and the comment id, both ids encoded.
    static QString commentPath(const RecordCommentThread& thread, const QString& commentId);

private:
    QCoro::Task<Result<RecordComment>> write(QString label, QList<QPair<QString, QString>> form,
                                             QString path);
};
