#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QHashFunctions>
#include <QString>

// The key of one comment thread: the ticket's or the task's. Providers keyed by a thread
// share their state for the same record, however often the key is built.
struct RecordCommentThread {
    RecordCommentKind kind = RecordCommentKind::workRequest;
    QString recordId;

    bool operator==(const RecordCommentThread&) const = default;
};

inline size_t qHash(const RecordCommentThread& thread, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(thread.kind), thread.recordId);
}
