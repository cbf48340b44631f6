/*
 * Shows one note on its own page and keeps it current. Changes to the note's detail provider or to
 * the store of unlocked bodies both lead to refresh(), which compares what should be shown with
 * what was last built and replaces the body only on a difference. The body is either a PIN panel
 * or the note view, and the edit action exists only beside the latter. Editing runs as a coroutine
 * that may outlast the page.
 */
#include "features/notes/presentation/pages/note_detail_page.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/note_detail_view.h"
#include "features/notes/presentation/widgets/secured_note_panel.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

NoteDetailPage::NoteDetailPage(ProviderContainer& container, Note note, QWidget* parent)
    : QWidget(parent), container_(container), note_(std::move(note)) {
    setObjectName(QStringLiteral("noteDetailPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new CommonAppBar(AppLocalizations::orEnglish(this).notesTexts().nt_notes(), this);
    bar_->setObjectName(QStringLiteral("noteDetailBar"));
    bar_->setContainer(&container_);
    column->addWidget(bar_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);
    // Registered after the bar and body layout exist, since refresh() uses both. The id is that of
    // the note passed in, so the page follows this one note for its whole life.
    container_.listen(noteCurrentDetailProvider(note_.id), this, [this] { refresh(); });
    container_.listen(noteUnlockedStoreProvider, this, [this] { refresh(); });
    refresh();
}

NoteDetailPage::~NoteDetailPage() = default;

Note NoteDetailPage::currentNote() const {
    const std::optional<Note> current =
        container_.read(noteCurrentDetailProvider(note_.id)).state();
    // The note passed to the constructor stands in while the provider holds no version of it.
    return current.value_or(note_);
}

void NoteDetailPage::refresh() {
    const Note note = currentNote();
    const QMap<QString, UnlockedNote>& store = container_.read(noteUnlockedStoreProvider).state();
    // A locked note counts as readable once the store has an entry for its id; that entry's text
    // then replaces the note's own body.
    const bool locked = note.isLocked && !store.contains(note.id);
    const QString body = store.contains(note.id) ? store.value(note.id).context : note.context;
    Shown next{locked, note.title, body, note.tags};
    // Tags are compared by id and name, in order. Without this early return a notification that
    // changes nothing visible would rebuild the view and lose its state, such as the scroll
    // position.
    if (shown_ && shown_->locked == next.locked && shown_->title == next.title &&
        shown_->body == next.body && shown_->tags.size() == next.tags.size()) {
        bool same = true;
        for (qsizetype i = 0; i < next.tags.size(); ++i) {
            same = same && next.tags[i].id == shown_->tags[i].id &&
                   next.tags[i].name == shown_->tags[i].name;
        }
        if (same) {
            return;
        }
    }
    shown_ = next;
    // refresh() can be reached from a handler of the widget being replaced, so that widget is
    // hidden now and deleted later, from the event loop.
    for (QWidget* old : {static_cast<QWidget*>(secured_), static_cast<QWidget*>(detail_)}) {
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    secured_ = nullptr;
    detail_ = nullptr;
    if (locked) {
        bar_->setActions({});
        // Forgotten together with the bar's actions, so that a later unlock builds the button
        // again.
        editAction_ = nullptr;
        secured_ = new SecuredNotePanel(container_, note.id, this);
        body_->addWidget(secured_);
        return;
    }
    if (!editAction_) {
        auto* action =
            new InkIconButton(QStringLiteral("assets/svgs/edit.svg"),
                              AppLocalizations::orEnglish(this).notesTexts().nt_edit(), bar_);
        action->setObjectName(QStringLiteral("noteDetailPageEdit"));
        action->setThemeTinted(true);
        action->setIconSize(20);
        action->setOnTap([this] {
            // A QCoro task starts when called and runs on after its handle is dropped.
            QCoro::Task<void> editing = edit();
            Q_UNUSED(editing);
        });
        editAction_ = action;
        bar_->setActions({action});
    }
    detail_ = new NoteDetailView(container_, note, body, false, {}, this);
    body_->addWidget(detail_);
}

QCoro::Task<void> NoteDetailPage::edit() {
    // The page can be destroyed while the editor is open, so after the wait it is reached through
    // this pointer only.
    const QPointer<NoteDetailPage> self(this);
    QCoro::Task<std::optional<NoteFormResult>> editing =
        CreateNoteSideSheet::showMobile(this, container_, currentNote());
    const std::optional<NoteFormResult> result = co_await editing;
    // An editor closed without a result gives an empty optional, which compares unequal to deleted
    // and leaves the page open.
    if (self && result == NoteFormResult::deleted) {
        Route::closeRouteOf(self);
    }
}

void NoteDetailPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        bar_->setTitle(AppLocalizations::orEnglish(this).notesTexts().nt_notes());
    }
    QWidget::changeEvent(event);
}
