#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_thread.h"
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// What one thread's composer holds: a new comment, a reply or an edit of an own comment.
struct RecordCommentComposerState {
    std::optional<QString> editingId;
    // The edited comment's text when the edit began.
    std::optional<QString> editBaseline;
    std::optional<RecordComment> replyingTo;
    // The editor's plain text, trimmed.
    QString draft;
    // The thread's upload queue, mirrored.
    QList<UploadedFile> attachments;
    bool isBusy = false;
    // An error key or message, until the composer has shown it.
    std::optional<QString> error;

    // Everything not given is kept except `error`, dropped unless given. `clearEdit` drops the
    // id and the baseline together and wins over values given beside it; `clearReply` likewise.
    struct Changes {
        std::optional<QList<UploadedFile>> attachments;
        bool clearEdit = false;
        bool clearReply = false;
        std::optional<QString> draft;
        std::optional<QString> editBaseline;
        std::optional<QString> editingId;
        std::optional<QString> error;
        std::optional<bool> isBusy;
        std::optional<RecordComment> replyingTo;
    };
    RecordCommentComposerState copyWith(const Changes& changes) const;

    bool isEditing() const { return editingId.has_value(); }
    bool isReplying() const { return replyingTo.has_value(); }
    // Whether "Comment" may send now: an edit needs a changed, non-empty text; a new comment
    // or reply needs every file uploaded and some text or a file.
    bool canSubmit() const;

    bool operator==(const RecordCommentComposerState&) const = default;
};

// The draft of one comment thread, shared by every composer of that thread. Its files go
// through the thread's own upload queue ("comment_" and the kind, the record), which it
// follows from build on.
class RecordCommentComposerNotifier : public Notifier<RecordCommentComposerState> {
public:
    static constexpr char logName[] = "RecordCommentComposerNotifier";

    explicit RecordCommentComposerNotifier(const RecordCommentThread& thread) : thread_(thread) {}

    const RecordCommentThread& thread() const { return thread_; }
    AttachmentUploadKey uploadKey() const;

    void setDraft(const QString& text);
    // The draft and the files stay; an edit is dropped.
    void beginReply(const RecordComment& comment);
    void cancelReply();
    // The draft becomes the comment's text; a reply is dropped.
    void beginEdit(const RecordComment& comment);
    QString bodyBeingEdited() const;
    // Empties the queue, the draft, the edit and the reply.
    void cancelDraft();
    void clearError();
    void reportAttachmentError();
    // Posts the comment or reply, or saves the edit. True on success; false when refused,
    // failed, or when the composer went away meanwhile (then nothing changes).
    QCoro::Task<bool> submit();

    QCoro::Task<void> pickAttachments() { return intake_->pickAttachments(); }
    QCoro::Task<bool> pasteImage() { return intake_->pasteImage(); }
    void retryAttachment(const QString& fileId) { intake_->retryAttachment(fileId); }
    void removeAttachment(const QString& fileId) { intake_->removeAttachment(fileId); }

protected:
    RecordCommentComposerState build(Ref& ref) override;

private:
    void change(const RecordCommentComposerState::Changes& changes);

    RecordCommentThread thread_;
    std::optional<RequestTicketAttachmentIntake> intake_;
};

// One composer notifier per thread, dropped with its draft when no composer shows it.
extern const NotifierProviderFamily<RecordCommentComposerNotifier, RecordCommentThread>
    recordCommentComposerProvider;
