/*
 * Lets the user write, edit or reply to a comment in one thread, with attachments. The state lives
 * in a notifier that the container holds for the thread; the widgets pass input to it, and
 * follow() compares its successive states to update the banner, files, buttons and editor. Typed
 * text travels through syncDraft() to the draft, and loadBody() brings a stored text back into the
 * editor. The constructor shows the state already there, so a composer created later for the same
 * thread can take up a kept draft, edit or reply.
 */
#include "features/request_ticket/presentation/widgets/comments/record_comment_composer.h"

#include "common_widget/common_button.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/request_ticket/presentation/providers/record_comment_composer_notifier.h"
#include "features/request_ticket/presentation/widgets/cards/request_ticket_card.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/request_ticket_texts.h"
#include "shared/delta/rich_text_document.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/toast/app_toast.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using record_comment_pieces::AttachLine;
using record_comment_pieces::ReplyBanner;

namespace {

// The bordered box around the editor: accent while the editor has focus, the outline else.
class EditorBox : public QWidget {
public:
    explicit EditorBox(QWidget* parent) : QWidget(parent) {}
    // Repaints only on a real change of focus.
    void setFocused(bool focused) {
        if (focused_ != focused) {
            focused_ = focused;
            update();
        }
    }
    bool focused() const { return focused_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focused_ ? appColors(this).accent : requestTicketOutline(this), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-wide stroke fully inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool focused_ = false;
};

} // namespace

RecordCommentComposer::RecordCommentComposer(ProviderContainer& container,
                                             RecordCommentThread thread, RecordCommentLook look,
                                             QWidget* parent)
    : QWidget(parent), container_(container), thread_(std::move(thread)), look_(look),
      controller_(new RichTextController(this)) {
    setObjectName(QStringLiteral("RecordCommentComposer"));
    const AppLocalizations& l10n = AppLocalizations::orEnglish(parent);
    const RequestTicketTexts& texts = l10n.requestTicketTexts();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bannerSlot_ = new QVBoxLayout;
    bannerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bannerSlot_);

    auto* box = new EditorBox(this);
    box_ = box;
    auto* boxColumn = new QVBoxLayout(box);
    // Leaves the 1-wide frame that EditorBox paints uncovered by the editor.
    boxColumn->setContentsMargins(1, 1, 1, 1);
    QuillEditorWithToolbar::Params params;
    params.controller = controller_;
    params.placeholder = texts.request_ticket_write_comment();
    params.editorHeight = 45;
    params.horizontalMargin = 0;
    // EditorBox draws the frame, so the editor's own border is made invisible.
    params.borderColor = QColor(Qt::transparent);
    params.toolbarDecoration =
        QuillToolbarDecoration{appColors(parent).brandTintBg, appColors(parent).divider, 0};
    params.toolbarPadding = QMargins(16, 8, 16, 8);
    QTextCharFormat placeholder;
    placeholder.setFontItalic(true);
    placeholder.setFontPointSize(12);
    params.placeholderStyle = placeholder;
    params.imageCache = container.read(imageCacheProvider);
    params.timeSource = &container.timeSource();
    editor_ = new QuillEditorWithToolbar(std::move(params));
    // Screen readers name the field by what its placeholder asks for.
    editor_->editor()->setAccessibleName(texts.request_ticket_write_comment());
    QPointer<RecordCommentComposer> self(this);
    auto* scope = new RequestTicketPasteScope(
        [self]() -> QCoro::Task<bool> {
            // An edit takes no attachments, so a pasted image is turned down while one is under
            // way.
            if (!self || self->notifier().state().isEditing()) {
                co_return false;
            }
            QCoro::Task<bool> pasting = self->notifier().pasteImage();
            const bool taken = co_await pasting;
            // Only the local result is used after the wait, as the composer may be gone by then.
            co_return taken;
        },
        [self] {
            if (!self) {
                return;
            }
            // An edit uses the editor's own paste. A new comment takes just the clipboard's text,
            // in line with its draft, which is kept as plain text.
            if (self->notifier().state().isEditing()) {
                self->editor_->editor()->paste();
                return;
            }
            self->pastePlainText(QApplication::clipboard()->text());
        },
        editor_, box);
    boxColumn->addWidget(scope);
    // Feeds eventFilter(), which colours the frame by focus.
    editor_->editor()->installEventFilter(this);
    column->addWidget(box_);

    filesSlot_ = new QVBoxLayout;
    filesSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(filesSlot_);

    attachWrap_ = new QWidget(this);
    auto* attachColumn = new QVBoxLayout(attachWrap_);
    attachColumn->setContentsMargins(0, 8, 0, 0);
    attachLine_ = new AttachLine(
        look_,
        [self] {
            if (self) {
                self->notifier().pickAttachments();
            }
        },
        attachWrap_);
    attachColumn->addWidget(attachLine_);
    column->addWidget(attachWrap_);

    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    cancel_ = record_comment_pieces::makeTicketCancel(
        l10n.cancel(), [this] { cancel(); }, actions_);
    // Made without an action; refreshButtons() gives it one once the state can be submitted.
    comment_ = record_comment_pieces::makeTicketComment(texts.request_ticket_comment(), false, {},
                                                        actions_);
    row->addWidget(cancel_);
    row->addWidget(comment_);
    column->addWidget(actions_);

    connect(controller_, &RichTextController::documentChanged, this, [this] { syncDraft(); });

    const RecordCommentComposerState& state = notifier().state();
    if (state.isEditing()) {
        loadBody(notifier().bodyBeingEdited());
    } else if (!state.draft.isEmpty()) {
        // The editor shows what "Comment" would send, also for a kept draft.
        loadBody(state.draft);
    }
    // follow() rebuilds the banner and the files only where two states differ, so those present
    // from the start are built by hand here.
    follow();
    rebuildBanner();
    rebuildFiles();
    refreshButtons();
    if (state.isEditing() || state.isReplying()) {
        // Focus waits for the event loop, since the composer is not yet shown or placed while its
        // constructor runs.
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->editor_->editor()->setFocus();
            }
        });
    }
}

// The order matters. Cutting the controller's signals first keeps document changes during teardown
// from overwriting the draft, and removing the filter keeps late focus events from reaching a
// frame being destroyed. The box is deleted by hand because QObject deletes its children in the
// order they were added, and the controller was added first.
RecordCommentComposer::~RecordCommentComposer() {
    disconnect(controller_, nullptr, this, nullptr);
    if (editor_ && editor_->editor()) {
        editor_->editor()->removeEventFilter(this);
    }
    // The editor goes before the controller whose document it shows.
    delete box_;
    box_ = nullptr;
    editor_ = nullptr;
}

RecordCommentComposerNotifier& RecordCommentComposer::notifier() const {
    return container_.read(recordCommentComposerProvider(thread_));
}

bool RecordCommentComposer::editorHasFocus() const {
    return static_cast<EditorBox*>(box_)->focused();
}

void RecordCommentComposer::follow() {
    container_.listenWithPrevious(
        recordCommentComposerProvider(thread_), this,
        [this](const RecordCommentComposerState& before, const RecordCommentComposerState& now) {
            // Also true when the edit moves straight from one comment to another; the new body
            // then replaces the old one. Ending an edit empties the editor.
            if (now.editingId != before.editingId) {
                if (now.editingId) {
                    loadBody(notifier().bodyBeingEdited());
                    editor_->editor()->setFocus();
                } else {
                    clearEditor();
                }
            }
            const auto replyId = [](const RecordCommentComposerState& s) {
                return s.replyingTo ? std::optional<QString>(s.replyingTo->id) : std::nullopt;
            };
            // The banner shows the author's name, so a changed name under the same reply id
            // rebuilds it too.
            if (replyId(now) != replyId(before) ||
                (now.replyingTo && before.replyingTo &&
                 now.replyingTo->authorName != before.replyingTo->authorName)) {
                rebuildBanner();
                if (now.replyingTo) {
                    editor_->editor()->setFocus();
                }
            }
            // Starting or ending an edit counts as well, because attachments are hidden during
            // one.
            if (now.attachments != before.attachments || now.isEditing() != before.isEditing()) {
                rebuildFiles();
            }
            refreshButtons();
            // showError() clears the error after showing it, so the same message arriving again
            // later differs from an empty one and is shown again.
            if (now.error && now.error != before.error) {
                showError();
            }
        },
        false, notifier().state());
}

void RecordCommentComposer::syncDraft() {
    if (loading_) {
        return;
    }
    // Trimmed, so that text of only spaces or line breaks counts as an empty draft; "  hi " is
    // kept as "hi".
    notifier().setDraft(controller_->plainText().trimmed());
}

void RecordCommentComposer::loadBody(const QString& text) {
    if (text.isEmpty()) {
        clearEditor();
        return;
    }
    // The document's length counts its closing line break, which must stay: for "hello" the length
    // is 6 and the first 5 characters are replaced.
    controller_->replaceText(0, controller_->length() - 1, text, static_cast<int>(text.size()));
    controller_->setCaret(static_cast<int>(text.size()));
}

void RecordCommentComposer::clearEditor() {
    controller_->setDocument(RichTextDocument());
    controller_->setCaret(0);
    // Empties the draft in the state together with the editor.
    syncDraft();
}

// Puts the text in place of the selection, or at the end if the user has not yet placed a caret.
// In "ab" (length 3 with the closing break), pasting "xyz" without a caret starts at 2 and leaves
// the caret at 5, giving "abxyz"; with "b" selected it starts at 1, replaces one character and
// gives "axyz" with the caret at 4.
void RecordCommentComposer::pastePlainText(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    int start = controller_->selectionStart();
    int length = controller_->selectionEnd() - start;
    if (!controller_->hasBeenSelected()) {
        start = controller_->length() - 1;
        length = 0;
    }
    const int caret = start + static_cast<int>(text.size());
    controller_->replaceText(start, length, text, caret);
    controller_->setCaret(caret);
}

void RecordCommentComposer::rebuildBanner() {
    if (banner_) {
        bannerSlot_->removeWidget(banner_->parentWidget());
        // The wrapper goes with the banner, as it holds the 8 below it; left behind, it would keep
        // an empty gap.
        delete banner_->parentWidget();
        banner_ = nullptr;
    }
    const RecordCommentComposerState& state = notifier().state();
    if (!state.replyingTo) {
        return;
    }
    auto* wrap = new QWidget(this);
    auto* column = new QVBoxLayout(wrap);
    column->setContentsMargins(0, 0, 0, 8);
    QPointer<RecordCommentComposer> self(this);
    banner_ = new ReplyBanner(
        state.replyingTo->authorName,
        [self] {
            if (self) {
                self->notifier().cancelReply();
            }
        },
        wrap);
    column->addWidget(banner_);
    bannerSlot_->addWidget(wrap);
}

void RecordCommentComposer::rebuildFiles() {
    const RecordCommentComposerState& state = notifier().state();
    // Attachments can be added only to a new comment or a reply, not to an edit.
    attachWrap_->setVisible(!state.isEditing());
    const bool shown = !state.isEditing() && !state.attachments.isEmpty();
    if (!shown) {
        // Removes the view alone; the files stay in the state, so they come back if the edit ends
        // with them still there.
        if (preview_) {
            filesSlot_->removeWidget(preview_->parentWidget());
            delete preview_->parentWidget();
            preview_ = nullptr;
        }
        return;
    }
    // An existing preview is kept and only given the new list, since this runs again on every
    // change to the attachments.
    if (!preview_) {
        auto* wrap = new QWidget(this);
        auto* column = new QVBoxLayout(wrap);
        column->setContentsMargins(0, 8, 0, 0);
        QPointer<RecordCommentComposer> self(this);
        AttachmentUploadPreviewCallbacks callbacks;
        callbacks.onRemove = [self](const QString& id) {
            if (self) {
                self->notifier().removeAttachment(id);
            }
        };
        callbacks.onRetry = [self](const QString& id) {
            if (self) {
                self->notifier().retryAttachment(id);
            }
        };
        preview_ = new AttachmentUploadPreview(std::move(callbacks), wrap);
        column->addWidget(preview_);
        filesSlot_->addWidget(wrap);
    }
    preview_->setFiles(state.attachments);
}

void RecordCommentComposer::refreshButtons() {
    const RecordCommentComposerState& state = notifier().state();
    // While a comment is being sent, mouse events pass the box and the editor by.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents, state.isBusy);
    editor_->setAttribute(Qt::WA_TransparentForMouseEvents, state.isBusy);
    comment_->setIsLoading(state.isBusy);
    if (state.canSubmit()) {
        // Runs on every state change, typing included, so an action already in place is not set
        // again.
        if (!comment_->hasAction()) {
            comment_->setOnPressed([this] { send(); });
        }
    } else {
        comment_->clearOnPressed();
    }
}

void RecordCommentComposer::showError() {
    RecordCommentComposerNotifier& composer = notifier();
    // A copy, because clearError() below changes the state it is read from. The error must be set
    // here, which follow() checks before calling.
    const QString message = *composer.state().error;
    AppToast::Options options;
    options.isError = true;
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), message),
        options);
    composer.clearError();
}

// follow() empties the editor only when an edit ends, so the text of a new comment or a reply is
// cleared here.
void RecordCommentComposer::cancel() {
    notifier().cancelDraft();
    clearEditor();
}

QCoro::Task<void> RecordCommentComposer::send() {
    // The composer may be destroyed during the wait; the guarded pointer tells whether it is still
    // there.
    QPointer<RecordCommentComposer> self(this);
    editor_->editor()->clearFocus();
    QCoro::Task<bool> submitting = notifier().submit();
    const bool sent = co_await submitting;
    // After a failed submit the text stays in the editor, so the user can try again.
    if (sent && self) {
        self->clearEditor();
    }
}

bool RecordCommentComposer::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == editor_->editor()) {
        if (event->type() == QEvent::FocusIn) {
            static_cast<EditorBox*>(box_)->setFocused(true);
        } else if (event->type() == QEvent::FocusOut) {
            static_cast<EditorBox*>(box_)->setFocused(false);
        }
    }
    // The focus events are only observed: the base returns false, so the editor still receives
    // them.
    return QWidget::eventFilter(watched, event);
}
