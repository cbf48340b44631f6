#pragma once

#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_history_entry.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class RecordCommentRepository;

// One repository of the ticket and task comment threads, on the shared API service.
extern const Provider<std::shared_ptr<RecordCommentRepository>> recordCommentRepositoryProvider;

// A thread's comments in the server's order; a failure is an ApiMessageException with the
// repository's message. A post, reply or edit invalidates the thread's key.
class RecordCommentsNotifier : public AsyncNotifier<QList<RecordComment>> {
public:
    explicit RecordCommentsNotifier(RecordCommentThread thread) : thread_(std::move(thread)) {}

    // Counts the loads begun: one per build, whatever phases each goes through.
    int loadCount() const { return loads_; }

protected:
    QCoro::Task<QList<RecordComment>> build(Ref& ref) override;

private:
    RecordCommentThread thread_;
    int loads_ = 0;
};

extern const AsyncNotifierProviderFamily<RecordCommentsNotifier, RecordCommentThread>
    recordCommentsProvider;

// A thread's edit history; it watches the thread's comments, so it reloads with them.
class RecordCommentHistoryNotifier : public AsyncNotifier<QList<RecordCommentHistoryEntry>> {
public:
    explicit RecordCommentHistoryNotifier(RecordCommentThread thread)
        : thread_(std::move(thread)) {}

protected:
    QCoro::Task<QList<RecordCommentHistoryEntry>> build(Ref& ref) override;

private:
    RecordCommentThread thread_;
};

extern const AsyncNotifierProviderFamily<RecordCommentHistoryNotifier, RecordCommentThread>
    recordCommentHistoryProvider;

// Top-level comments and their direct replies: the count every comment label shows.
int recordCommentCount(const QList<RecordComment>& comments);
