#pragma once

#include "features/request_ticket/domain/entities/record_comment_thread.h"
#include "features/request_ticket/presentation/widgets/comments/record_comment_look.h"

#include <QWidget>

class AttachmentUploadPreview;
class CommonButton;
class ProviderContainer;
class QuillEditorWithToolbar;
class QVBoxLayout;
class RecordCommentComposerNotifier;
class RichTextController;

namespace record_comment_pieces {
class AttachLine;
class ReplyBanner;
} // namespace record_comment_pieces

// The editor of one thread's comment, reply or edit, over the thread's shared notifier: the
// reply banner, the bordered editor, the staged files and the attach line (both not while
// editing), then "Cancel" and "Comment". Only the document's plain text is sent.
class RecordCommentComposer : public QWidget {
    Q_OBJECT
public:
    RecordCommentComposer(ProviderContainer& container, RecordCommentThread thread,
                          RecordCommentLook look = RecordCommentLook::ticket,
                          QWidget* parent = nullptr);
    ~RecordCommentComposer() override;

    const RecordCommentThread& thread() const { return thread_; }
    RichTextController* controller() const { return controller_; }
    QuillEditorWithToolbar* editor() const { return editor_; }
    QWidget* editorBox() const { return box_; }
    CommonButton* commentButton() const { return comment_; }
    CommonButton* cancelButton() const { return cancel_; }
    // Null when absent.
    record_comment_pieces::ReplyBanner* replyBanner() const { return banner_; }
    record_comment_pieces::AttachLine* attachLine() const { return attachLine_; }
    AttachmentUploadPreview* uploadPreview() const { return preview_; }
    bool editorHasFocus() const;

    // The composer's own paste of plain text: over the selection, the caret after it.
    void pastePlainText(const QString& text);
    // "Cancel" and "Comment" as a click runs them.
    void cancel();
    QCoro::Task<void> send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordCommentComposerNotifier& notifier() const;
    void syncDraft();
    void loadBody(const QString& text);
    void clearEditor();
    void follow();
    void rebuildBanner();
    void rebuildFiles();
    void refreshButtons();
    void showError();

    ProviderContainer& container_;
    RecordCommentThread thread_;
    RecordCommentLook look_;
    RichTextController* controller_;
    QuillEditorWithToolbar* editor_ = nullptr;
    QWidget* box_ = nullptr;
    QVBoxLayout* bannerSlot_ = nullptr;
    QVBoxLayout* filesSlot_ = nullptr;
    record_comment_pieces::ReplyBanner* banner_ = nullptr;
    AttachmentUploadPreview* preview_ = nullptr;
    record_comment_pieces::AttachLine* attachLine_ = nullptr;
    QWidget* attachWrap_ = nullptr;
    QWidget* actions_ = nullptr;
    CommonButton* cancel_ = nullptr;
    CommonButton* comment_ = nullptr;
    bool loading_ = false;
};
