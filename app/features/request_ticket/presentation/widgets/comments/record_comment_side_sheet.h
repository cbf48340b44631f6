#pragma once

#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"

#include <QCoroTask>

class ProviderContainer;
class QWidget;

// The whole thread from the right (688 wide on desktop sizes, the full width otherwise).
// Completes when it closes; a reply started in it is dropped then, an edit with its draft and
// staged files.
QCoro::Task<void> showRecordCommentSideSheet(QWidget* context, ProviderContainer& container,
                                             RecordCommentThread thread);

// The edits of one comment, over whatever is open.
QCoro::Task<void> showRecordCommentHistorySideSheet(QWidget* context, ProviderContainer& container,
                                                    RecordComment comment,
                                                    RecordCommentThread thread);
