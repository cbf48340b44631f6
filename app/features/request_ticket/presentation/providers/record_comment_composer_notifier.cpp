/*
 * Holds what one thread's composer contains and sends it as a new comment, a reply or an edit.
 * After build, state changes go through change, which publishes a copyWith copy, so an error that
 * is not passed along again is dropped by the next change. Files take another way: the intake
 * feeds the upload queue, and the listener set in build mirrors that queue into the state. The
 * submit coroutine works from a snapshot and checks its lifetime token after waiting, before it
 * touches the notifier again.
 */
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"

#include "core/logging/dev_log.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/domain/repositories/record_comment_repository.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "framework/state/ref.h"

RecordCommentComposerState RecordCommentComposerState::copyWith(const Changes& c) const {
    RecordCommentComposerState next = *this;
    if (c.attachments) {
        next.attachments = *c.attachments;
    }
    if (c.draft) {
        next.draft = *c.draft;
    }
    if (c.isBusy) {
        next.isBusy = *c.isBusy;
    }
    // The id and the baseline go together: a baseline left without its id would still be returned
    // by bodyBeingEdited.
    if (c.clearEdit) {
        next.editingId.reset();
        next.editBaseline.reset();
    } else {
        if (c.editingId) {
            next.editingId = c.editingId;
        }
        if (c.editBaseline) {
            next.editBaseline = c.editBaseline;
        }
    }
    if (c.clearReply) {
        next.replyingTo.reset();
    } else if (c.replyingTo) {
        next.replyingTo = c.replyingTo;
    }
    // Assigned without a test, unlike the fields above; a caller that wants to keep the current
    // error passes it in again, as setDraft does.
    next.error = c.error;
    return next;
}

bool RecordCommentComposerState::canSubmit() const {
    if (isBusy) {
        return false;
    }
    // Files play no part in an edit, since submit then sends only the text: with the baseline
    // "abc", the drafts "abc" and "" are refused, while "abcd" passes even during an upload.
    if (editingId) {
        return !draft.isEmpty() && draft != editBaseline.value_or(QString());
    }
    // A single file that is not completed blocks sending, even beside a text, because submit
    // passes on just the completed upload ids and the comment would go out without that file.
    for (const UploadedFile& file : attachments) {
        if (file.uploadStatus != UploadStatus::completed) {
            return false;
        }
    }
    return !draft.isEmpty() || !attachments.isEmpty();
}

namespace {

QString kindName(RecordCommentKind kind) {
    switch (kind) {
    case RecordCommentKind::task:
        return QStringLiteral("task");
    case RecordCommentKind::workRequest:
        break;
    }
    return QStringLiteral("workRequest");
}

} // namespace

AttachmentUploadKey RecordCommentComposerNotifier::uploadKey() const {
    return {QStringLiteral("comment_") + kindName(thread_.kind), thread_.recordId};
}

RecordCommentComposerState RecordCommentComposerNotifier::build(Ref& ref) {
    // Holding the subscription keeps the queue as long as the composer.
    ref.listen(attachmentUploadNotifierProvider(uploadKey()),
               [this](const AttachmentUploadState& files) {
                   change({.attachments = files.files, .error = state().error});
               });
    // Made here because it needs `ref`, which the constructor does not get. The guard lets an
    // intake step that ends late notice that this notifier is gone.
    intake_.emplace(
        ref,
        RequestTicketAttachmentIntake::Host{
            .uploadKey = uploadKey(),
            .uploadType = thread_.kind == RecordCommentKind::task ? FileUploadType::task
                                                                  : FileUploadType::workRequest,
            .log = devLoggerOf<RecordCommentComposerNotifier>(),
            .reportAttachmentError = [this](const QString&) { reportAttachmentError(); },
            .alive = guard()});
    return {};
}

void RecordCommentComposerNotifier::change(const RecordCommentComposerState::Changes& changes) {
    setState(state().copyWith(changes));
}

void RecordCommentComposerNotifier::setDraft(const QString& text) {
    // The text is stored as given, so the caller trims it; canSubmit would count a draft of blanks
    // as text.
    if (text != state().draft) {
        change({.draft = text, .error = state().error});
    }
}

void RecordCommentComposerNotifier::beginReply(const RecordComment& comment) {
    change({.clearEdit = true, .replyingTo = comment});
}

void RecordCommentComposerNotifier::cancelReply() {
    change({.clearReply = true});
}

void RecordCommentComposerNotifier::beginEdit(const RecordComment& comment) {
    // Draft and baseline start out equal, so canSubmit stays false until the text is changed.
    change({.clearReply = true,
            .draft = comment.content,
            .editBaseline = comment.content,
            .editingId = comment.id});
}

QString RecordCommentComposerNotifier::bodyBeingEdited() const {
    return state().editBaseline.value_or(QString());
}

void RecordCommentComposerNotifier::cancelDraft() {
    // The change below does not name the attachments: the mirrored list follows the cleared queue
    // through the listener.
    ref().read(attachmentUploadNotifierProvider(uploadKey())).clear();
    change({.clearEdit = true, .clearReply = true, .draft = QString()});
}

void RecordCommentComposerNotifier::clearError() {
    if (state().error) {
        change({});
    }
}

void RecordCommentComposerNotifier::reportAttachmentError() {
    change({.error = QString::fromLatin1(RequestTicketAttachmentIntake::errorKey)});
}

QCoro::Task<bool> RecordCommentComposerNotifier::submit() {
    if (!state().canSubmit()) {
        co_return false;
    }
    const RecordCommentComposerState taken = state();
    QStringList takenIds;
    for (const UploadedFile& file : taken.attachments) {
        takenIds.append(file.id);
    }
    // Set before the first wait, so a second submit during the request is turned away by
    // canSubmit. It also drops the previous error.
    change({.isBusy = true});
    const LifetimeToken alive = guard();
    const RecordCommentThread thread = thread_;
    const std::shared_ptr<RecordCommentRepository> repository =
        ref().read(recordCommentRepositoryProvider);

    Result<RecordComment> result = Failure{QString()};
    if (taken.editingId) {
        QCoro::Task<Result<RecordComment>> saving =
            repository->editComment(thread, *taken.editingId, taken.draft);
        result = co_await saving;
    } else {
        const QStringList serverIds =
            ref().read(attachmentUploadNotifierProvider(uploadKey())).state().completedUploadIds();
        std::optional<QString> parentId;
        if (taken.replyingTo) {
            parentId = taken.replyingTo->id;
        }
        QCoro::Task<Result<RecordComment>> posting =
            repository->postComment(thread, taken.draft, parentId, serverIds);
        result = co_await posting;
    }
    // The notifier may have gone during the wait; up to here only locals of the coroutine are
    // used, and from here on members are.
    if (!alive) {
        co_return false;
    }
    if (const auto* failure = result.failure()) {
        devLogAs<RecordCommentComposerNotifier>(QStringLiteral("submit failed: ") +
                                                failure->message);
        // Draft, files, reply and edit stay as they are, so the user can send again.
        change({.error = failure->message, .isBusy = false});
        co_return false;
    }
    if (!taken.editingId) {
        // Files added while the post ran are kept for the next comment.
        AttachmentUploadNotifier& queue = ref().read(attachmentUploadNotifierProvider(uploadKey()));
        for (const QString& id : takenIds) {
            queue.removeFile(id);
        }
    }
    change({.clearEdit = true, .clearReply = true, .draft = QString(), .isBusy = false});
    // Makes the thread's comment list load again, so that it includes what was just saved.
    ref().invalidate(recordCommentsProvider(thread));
    co_return true;
}

const NotifierProviderFamily<RecordCommentComposerNotifier, RecordCommentThread>
    recordCommentComposerProvider({.name = "recordCommentComposer", .autoDispose = true});
