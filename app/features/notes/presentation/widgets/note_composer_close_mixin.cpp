/*
 * Fills a note editor from a stored note or, for a new one, from the saved draft, and keeps that
 * starting state so later edits can be compared with it. The host reports edits through
 * fieldChanged(), which in create mode restarts a timer that stores or clears the draft. Tags live
 * in a separate provider: the constructor resets it, seedTagsLater() fills it, and until then
 * currentTags() falls back to the note's own. Save, delete and discard are coroutines that check
 * after each wait whether the host widget still exists before going on.
 */
#include "features/notes/presentation/widgets/note_composer_close_mixin.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/delta/quill_delta_parser.h"
#include "shared/toast/app_toast.h"
#include "utils/common/json_text.h"

#include "framework/async/time_source.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr QRgb kNoteEditorRed = 0xFFEF4444;

QSet<QString> idSet(const QList<Tag>& tags) {
    const QStringList ids = note_tags::tagIds(tags);
    return QSet<QString>(ids.begin(), ids.end());
}

// A dismissed dialog counts as "Cancel".
QCoro::Task<std::optional<bool>> askToDiscard(QWidget* context,
                                              CommonConfirmDialogOptions options) {
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, std::move(options));
    const bool answer = co_await asking;
    co_return answer;
}

} // namespace

NoteComposerCloseMixin::NoteComposerCloseMixin(QWidget* host, ProviderContainer& container,
                                               std::optional<Note> note)
    : ComposerCloseMixin(host), container_(container), note_(std::move(note)) {
    NoteFormNotifier& form = container_.read(noteFormProvider);
    if (!note_) {
        draft_ = form.loadDraft();
    }
    openingTitle_ = note_ ? note_->title : (draft_ ? draft_->title : QString());
    document_ = new RichTextController(QuillDeltaParser::plainTextDocument(QString()), host);
    QString body;
    if (note_) {
        const QMap<QString, UnlockedNote>& unlocked =
            container_.read(noteUnlockedStoreProvider).state();
        const auto held = unlocked.constFind(note_->id);
        // A copy held in the unlocked store wins over the note's own context; without one,
        // note_->context is used as it is.
        body = held != unlocked.constEnd() ? held->context : note_->context;
    } else if (draft_) {
        body = draft_->body;
    }
    if (!body.isEmpty()) {
        // Not delta JSON: the stored text opens as plain text and is saved back as delta JSON.
        const std::optional<QJsonArray> ops = QuillDeltaParser::tryDecodeOps(body);
        document_->setDocument(ops ? QuillDeltaParser::documentFromOps(*ops)
                                   : QuillDeltaParser::plainTextDocument(body));
        document_->setCaret(0);
    }
    baselineTitle_ = note_ ? note_->title.trimmed() : QString();
    // Taken from the loaded document, not from the stored text, because loading can reshape it: a
    // plain-text body becomes delta JSON, and comparing that with the raw text would report a
    // change before the user typed.
    baselineBody_ = bodyJson();
    baselineTagIds_ = note_ ? idSet(note_->tags) : QSet<QString>();

    // Each editor starts afresh, even when the last one's tags are still on their way out.
    container_.invalidate(noteEditingTagsProvider);
    // Listening keeps the editing tags alive for as long as the editor is open.
    container_.listen(noteEditingTagsProvider, host, [this] { refreshHost(); });
    // Both listeners call refreshHost(), which is pure virtual in this class, so neither may fire
    // before the derived object is built.
    container_.listen(noteFormProvider, host, [this] { refreshHost(); });
}

NoteComposerCloseMixin::~NoteComposerCloseMixin() = default;

QString NoteComposerCloseMixin::bodyJson() const {
    return compactJsonText(document_->toDelta());
}

// isSeeded tells a selection the user emptied from one not filled yet; testing for an empty list
// instead would bring removed tags back.
QList<Tag> NoteComposerCloseMixin::currentTags() const {
    const NoteEditingTagsState& editing = container_.read(noteEditingTagsProvider).state();
    if (editing.isSeeded) {
        return editing.tags;
    }
    return note_ ? note_->tags : QList<Tag>();
}

bool NoteComposerCloseMixin::canSave() const {
    return !titleText().trimmed().isEmpty() || !document_->plainText().trimmed().isEmpty();
}

// A new note always counts as changed, so in create mode canSave() alone decides whether there is
// something to save.
bool NoteComposerCloseMixin::hasChanges() const {
    if (!note_) {
        return true;
    }
    // Both titles are trimmed, so turning "Milk" into "Milk " is no change, while a change in the
    // body's formatting alone does count.
    return titleText().trimmed() != baselineTitle_ || bodyJson() != baselineBody_ ||
           idSet(currentTags()) != baselineTagIds_;
}

bool NoteComposerCloseMixin::isMutating() const {
    const NoteFormState& form = container_.read(noteFormProvider).state();
    return form.isLoading || form.isDeleting;
}

ClosePromptTexts NoteComposerCloseMixin::closePrompt() const {
    const AppLocalizations& common = AppLocalizations::orEnglish(host());
    const NotesTexts& texts = common.notesTexts();
    if (note_) {
        return ClosePromptTexts{texts.nt_save_changes_title(),
                                texts.nt_save_changes_before_closing(), common.update(),
                                common.discard()};
    }
    return ClosePromptTexts{texts.nt_save_changes_title(), texts.nt_save_note_before_closing(),
                            common.save(), texts.nt_not_now()};
}

NoteDraft NoteComposerCloseMixin::draftSnapshot() const {
    return NoteDraft{titleText().trimmed(), bodyJson(), currentTags()};
}

void NoteComposerCloseMixin::fieldChanged() {
    if (!note_) {
        scheduleDraftWrite();
    }
    refreshHost();
}

void NoteComposerCloseMixin::seedTagsLater() {
    const QPointer<QWidget> shown(host());
    // A zero delay runs the seeding once control is back in the event loop; with the host as
    // context object, Qt drops the call if the host is destroyed first. A draft's tags enter the
    // editor here.
    QTimer::singleShot(0, host(), [this, shown] {
        if (!shown) {
            return;
        }
        const QList<Tag> tags = note_ ? note_->tags : (draft_ ? draft_->tags : QList<Tag>());
        container_.read(noteEditingTagsProvider).seed(tags);
    });
}

// Zero means no timer is pending, so calling this twice is harmless and hasPendingDraftWrite()
// stays correct.
void NoteComposerCloseMixin::cancelDraftTimer() {
    if (draftTimer_ != 0) {
        container_.timeSource().cancel(draftTimer_);
        draftTimer_ = 0;
    }
}

// Each edit restarts the wait: edits at 0, 200 and 300 ms lead to one write at about 700 ms.
void NoteComposerCloseMixin::scheduleDraftWrite() {
    cancelDraftTimer();
    draftTimer_ = container_.timeSource().singleShot(kDraftWriteDelayMs, host(), [this] {
        // The timer has fired, so its id is cleared before writeDraftNow() can try to cancel it.
        draftTimer_ = 0;
        writeDraftNow();
    });
}

void NoteComposerCloseMixin::disposeDraftPersistence() {
    cancelDraftTimer();
}

void NoteComposerCloseMixin::writeDraftNow() {
    if (note_) {
        return;
    }
    cancelDraftTimer();
    if (!host()) {
        return;
    }
    NoteFormNotifier& form = container_.read(noteFormProvider);
    if (canSave()) {
        form.persistDraft(draftSnapshot());
    } else {
        // A blank editor leaves no draft behind.
        form.clearDraft();
    }
}

void NoteComposerCloseMixin::showFailureToast() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(host());
    const std::optional<QString>& error = container_.read(noteFormProvider).state().error;
    AppToast::show(error && !error->isEmpty()
                       ? AppLocalizationsExt::resolve_api_error(texts, *error)
                       : texts.unexpected_error_occurred(),
                   AppToast::Options{.isError = true});
}

QCoro::Task<void> NoteComposerCloseMixin::onSave() {
    // In create mode the latest text goes to the draft before the request starts, so words typed
    // within the last 400 ms are handed over even if the request fails.
    writeDraftNow();
    const QPointer<QWidget> shown(host());
    const QString title = titleText().trimmed();
    const QString context = bodyJson();
    const QStringList tagIds = note_tags::tagIds(currentTags());
    NoteFormNotifier& form = container_.read(noteFormProvider);
    QCoro::Task<bool> saving = note_ ? form.updateNote(context, note_->id, tagIds, title)
                                     : form.createNote(context, tagIds, title);
    const bool saved = co_await saving;
    // The host may be closed during the wait; then neither the close nor the toast below has a
    // widget to work on.
    if (!shown) {
        co_return;
    }
    if (saved) {
        closeAfterSuccess(false);
        co_return;
    }
    showFailureToast();
}

// Deletes an existing note after a confirmation. The host is checked after the dialog and again
// after the request, since it can vanish during either wait.
QCoro::Task<void> NoteComposerCloseMixin::onDelete() {
    if (!note_) {
        co_return;
    }
    const QPointer<QWidget> shown(host());
    const NotesTexts& texts = AppLocalizations::orEnglish(host()).notesTexts();
    CommonConfirmDialogOptions options;
    options.title = texts.nt_delete_note_title();
    options.message = texts.nt_delete_note_message();
    options.confirmText = texts.nt_delete();
    options.cancelText = AppLocalizations::orEnglish(host()).cancel();
    options.titleColor = QColor::fromRgba(kNoteEditorRed);
    options.confirmBgColor = QColor::fromRgba(kNoteEditorRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(host(), options);
    const bool confirmed = co_await asking;
    if (!confirmed || !shown) {
        co_return;
    }
    const QString noteId = note_->id;
    QCoro::Task<bool> deleting = container_.read(noteFormProvider).deleteNote(noteId);
    const bool deleted = co_await deleting;
    if (!shown) {
        co_return;
    }
    if (deleted) {
        closeAfterSuccess(true);
        co_return;
    }
    showFailureToast();
}

// Ignored while a save or delete runs. An editor without title or body text closes with no
// question, and in create mode its draft is cleared on the way; otherwise the user must confirm
// first.
QCoro::Task<void> NoteComposerCloseMixin::handleDiscard() {
    if (isMutating()) {
        co_return;
    }
    if (!canSave()) {
        writeDraftNow();
        closeWithoutSaving();
        co_return;
    }
    const QPointer<QWidget> shown(host());
    const AppLocalizations& common = AppLocalizations::orEnglish(host());
    const NotesTexts& texts = common.notesTexts();
    CommonConfirmDialogOptions options;
    options.title = texts.nt_discard_changes_title();
    options.message = texts.nt_discard_changes_message();
    options.confirmText = common.discard();
    options.cancelText = common.cancel();
    options.titleColor = QColor::fromRgba(kNoteEditorRed);
    options.confirmBgColor = QColor::fromRgba(kNoteEditorRed);
    QWidget* context = host();
    // askToDiscard() takes its options by value, so they live in its own coroutine frame and do
    // not depend on the lambda that started it.
    QCoro::Task<std::optional<bool>> asking =
        runGuardedPrompt<bool>([context, options] { return askToDiscard(context, options); });
    const std::optional<bool> answer = co_await asking;
    if (answer != true || !shown) {
        co_return;
    }
    // The pending write goes first; left running, it could store the text again after
    // clearDraft().
    cancelDraftTimer();
    container_.read(noteFormProvider).clearDraft();
    closeWithoutSaving();
}

// Handlers are set afresh on every call, so this has to run again after each change of the form or
// the fields. remove and cancel may be null, save may not.
void NoteComposerCloseMixin::refreshActionButtons(CommonOutlinedButton* remove,
                                                  CommonOutlinedButton* cancel,
                                                  CommonButton* save) {
    const NoteFormState& form = container_.read(noteFormProvider).state();
    const bool busy = form.isLoading || form.isDeleting;
    if (remove) {
        remove->setIsLoading(form.isDeleting);
        if (busy) {
            remove->clearOnPressed();
        } else {
            remove->setOnPressed([this] {
                QCoro::Task<void> deleting = onDelete();
                Q_UNUSED(deleting);
            });
        }
    }
    if (cancel) {
        if (busy) {
            cancel->clearOnPressed();
        } else {
            cancel->setOnPressed([this] {
                QCoro::Task<void> discarding = handleDiscard();
                Q_UNUSED(discarding);
            });
        }
    }
    save->setIsLoading(form.isLoading);
    // Save needs an idle form, some text and a change; since a new note counts as changed, a
    // single typed letter enables it there.
    if (!busy && canSave() && hasChanges()) {
        save->setOnPressed([this] {
            QCoro::Task<void> saving = onSave();
            Q_UNUSED(saving);
        });
    } else {
        save->clearOnPressed();
    }
}
