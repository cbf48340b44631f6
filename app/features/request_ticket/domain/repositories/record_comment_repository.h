#pragma once

#include "core/types/result.h"
#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_history_entry.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The comment threads of tickets and tasks. Every operation completes with a Result and
// never throws.
class RecordCommentRepository {
public:
    virtual ~RecordCommentRepository() = default;

    virtual QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread thread) = 0;
    // A reply when `parentId` is given. `content` is sent as it stands.
    virtual QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread thread,
                                                           QString content,
                                                           std::optional<QString> parentId,
                                                           QStringList attachmentIds) = 0;
    virtual QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread thread,
                                                           QString commentId, QString content) = 0;
    // One list for every comment of the thread.
    virtual QCoro::Task<Result<QList<RecordCommentHistoryEntry>>>
    getHistory(RecordCommentThread thread) = 0;
};
