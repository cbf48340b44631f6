/*
 * Lets the user search notes by text, by one tag or by both on a page of its own. Typing and
 * picking a tag change only the page; onSearch() writes them to the shared query and tag filters,
 * and the note list's state comes back through a listener to buildResults(). That method picks one
 * page of the stack: hint, spinner, disconnected view, error, list or empty view. Because the
 * filters are shared with the notes page, the destructor queues their reset on an object owned
 * through the container.
 */
#include "features/notes/presentation/pages/note_search_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/disconnected_view.h"
#include "features/notes/presentation/pages/note_detail_page.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "features/notes/presentation/widgets/note_list_view.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/page_pusher.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSearchBrand = 0xFF1D2AA6;

// Lives as long as the session's container: a task queued on it never outlives the
// providers it writes.
const Provider<std::shared_ptr<QObject>>
    noteSearchAnchorProvider([](Ref&) { return std::make_shared<QObject>(); },
                             {.name = "noteSearchAnchor"});

} // namespace

// Builds all widgets first, then registers the listeners and makes the first pass over texts,
// button and results. That order matters, because buildResults() and retranslate() use the widgets
// without null checks.
NoteSearchPage::NoteSearchPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("noteSearchPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new CommonAppBar(QString(), this);
    bar_->setObjectName(QStringLiteral("noteSearchBar"));
    bar_->setContainer(&container_);
    // No back button: the cross closes the page.
    auto* noLeading = new QWidget(bar_);
    noLeading->setFixedWidth(8);
    bar_->setLeading(noLeading);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"),
                                    AppLocalizations::orEnglish(this).close(), bar_);
    close->setObjectName(QStringLiteral("noteSearchClose"));
    close->setThemeTinted(true);
    close->setIconSize(20);
    close->setOnTap([this] { Route::closeRouteOf(this); });
    bar_->setActions({close});
    column->addWidget(bar_);

    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(16, 8, 16, 12);
    fields->setSpacing(10);
    search_ = new CommonSearchField(this, &container_.timeSource());
    search_->setObjectName(QStringLiteral("noteSearchField"));
    // Typing decides only whether the button is enabled; the shared query stays as it was until a
    // search is started.
    search_->setOnChanged([this](const QString&) { refreshSearchButton(); });
    fields->addWidget(search_);
    tagText_ = new TextController(this);
    tagField_ = new TagTypeAhead(
        container_,
        [this](const Tag& tag) {
            // The tag is kept whole, since its id is needed for the filter while the field holds
            // just its name. A tag without a name leaves the field blank.
            chosen_ = tag;
            tagText_->setText(tag.name.value_or(QString()));
            refreshSearchButton();
        },
        tagText_, this, &container_.timeSource());
    tagField_->setObjectName(QStringLiteral("noteSearchTag"));
    fields->addWidget(tagField_);
    column->addLayout(fields);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    stack_ = new QStackedWidget(this);
    hint_ = new QLabel(stack_);
    hint_->setAlignment(Qt::AlignCenter);
    applyTextStyle(hint_, AppTextStyle{14, 400, 1.2});
    stack_->addWidget(hint_);
    loading_ = AppLoadingIndicator::centered(35, stack_);
    stack_->addWidget(loading_);
    disconnected_ = new DisconnectedView(
        [this] {
            QCoro::Task<void> loading = container_.read(noteListProvider).load();
            // Dropping the handle does not cancel the load: a QCoro task starts at the call and
            // runs to its end on its own.
            Q_UNUSED(loading);
        },
        false, stack_);
    stack_->addWidget(disconnected_);
    error_ = new QLabel(stack_);
    error_->setObjectName(QStringLiteral("noteSearchError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    applyTextStyle(error_, AppTextStyle{14, 400, 1.2});
    stack_->addWidget(error_);
    // The holder gives the list its margins and is the widget that goes into the stack, so
    // buildResults() shows the list's parent and not the list.
    auto* listHolder = new QWidget(stack_);
    auto* listColumn = new QVBoxLayout(listHolder);
    listColumn->setContentsMargins(16, 12, 16, 12);
    list_ = new NoteListView(listHolder);
    list_->setObjectName(QStringLiteral("noteSearchResults"));
    listColumn->addWidget(list_);
    list_->setOnAction([this](const Note& note, NoteCardAction action) {
        // Other actions are ignored here, in line with buildResults(), which offers the cards tap
        // and pin alone. Offering another one means handling it here too.
        if (action == NoteCardAction::tap) {
            pagePusher(this, new NoteDetailPage(container_, note));
        } else if (action == NoteCardAction::pin) {
            // Nothing is updated here after pinning; the cards are redrawn when the note list or
            // the store of unlocked notes notifies.
            QCoro::Task<bool> pinning = container_.read(noteFormProvider).pinNote(note.id);
            Q_UNUSED(pinning);
        }
    });
    stack_->addWidget(listHolder);
    empty_ = new QWidget(stack_);
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new CommonSvg(QStringLiteral("assets/svgs/search_off.svg"), 56, 56,
                                         ThemeController::themeOf(this).hintColor, empty_),
                           0, Qt::AlignHCenter);
    emptyText_ = new QLabel(empty_);
    applyTextStyle(emptyText_, AppTextStyle{14, 500, 1.2});
    emptyColumn->addWidget(emptyText_, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    stack_->addWidget(empty_);
    column->addWidget(stack_, 1);

    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    searchButton_ = new CommonButton(QString(), this);
    searchButton_->setObjectName(QStringLiteral("noteSearchButton"));
    searchButton_->setBgColor(QColor::fromRgba(kSearchBrand));
    searchButton_->setDisabledColor(ThemeController::themeOf(this).disabledColor);
    searchButton_->setButtonHeight(48);
    bottom->addWidget(searchButton_);
    column->addLayout(bottom);

    container_.listen(noteListProvider, this, [this] { buildResults(); });
    container_.listen(noteUnlockedStoreProvider, this, [this] { buildResults(); });
    retranslate();
    refreshSearchButton();
    buildResults();
}

void NoteSearchPage::refreshSearchButton() {
    // A button without an action is the disabled one.
    if (canSearch()) {
        searchButton_->setOnPressed([this] { onSearch(); });
    } else {
        searchButton_->clearOnPressed();
    }
}

// Puts the shared filters back once the page is gone. The lambda captures the container's address
// and not the page, whose members no longer exist when it runs.
NoteSearchPage::~NoteSearchPage() {
    ProviderContainer* container = &container_;
    // As the timer's context object the anchor cancels the task if it is destroyed first, which
    // keeps the captured container pointer from being used too late.
    const std::shared_ptr<QObject> anchor = container_.read(noteSearchAnchorProvider);
    // After this turn: the notes page beneath then shows the list unfiltered.
    QTimer::singleShot(0, anchor.get(), [container] {
        try {
            container->read(noteSearchQueryProvider).set(QString());
            container->read(noteSelectedTagIdsProvider).set(QStringList());
        } catch (...) {
        }
    });
}

// Spaces alone are no search: "  " without a tag gives false, while a chosen tag is enough with an
// empty text.
bool NoteSearchPage::canSearch() const {
    return !search_->text().trimmed().isEmpty() || chosen_.has_value();
}

void NoteSearchPage::onSearch() {
    refreshSearchButton();
    // The method is public and can be called without the button, so the condition is tested again
    // here.
    if (!canSearch()) {
        return;
    }
    container_.read(noteSearchQueryProvider).set(search_->text().trimmed());
    // No tag, or one without an id, writes an empty list, which also removes the tag filter left
    // by an earlier search. A tag with id 5 writes a list holding "5".
    container_.read(noteSelectedTagIdsProvider)
        .set(chosen_ && chosen_->id ? QStringList{*chosen_->id} : QStringList());
    // Raised after both filters are written, so a rebuild set off by those writes during the first
    // search still shows the hint. The call to buildResults() below then leaves the hint even if
    // the list sends no notification.
    searched_ = true;
    refreshSearchButton();
    buildResults();
}

QString NoteSearchPage::errorText() const {
    // The label keeps its last text after the page has moved on to other results, so it counts
    // only while the error is showing.
    return results_ == Results::error ? error_->text() : QString();
}

// The order of the tests sets the priority. Before the first search the hint hides whatever the
// shared list holds. After it, notes win over loading and errors: with three notes held and a
// reload that fails, the three stay visible.
void NoteSearchPage::buildResults() {
    const NoteListState& state = container_.read(noteListProvider).state();
    QWidget* shown = hint_;
    if (!searched_) {
        results_ = Results::hint;
    } else if (state.isLoading && state.notes.isEmpty()) {
        results_ = Results::loading;
        shown = loading_;
    } else if (state.error && state.notes.isEmpty()) {
        if (DisconnectedView::matches(*state.error)) {
            results_ = Results::disconnected;
            shown = disconnected_;
        } else {
            // Shown as the server gave it.
            results_ = Results::error;
            error_->setText(*state.error);
            shown = error_;
        }
    } else if (state.notes.isEmpty()) {
        results_ = Results::empty;
        shown = empty_;
    } else {
        results_ = Results::list;
        shown = list_->parentWidget();
        // Unlocked bodies are read at each rebuild, which is why the page also listens to that
        // store: unlocking a note changes its card without changing the list.
        const QMap<QString, UnlockedNote>& store =
            container_.read(noteUnlockedStoreProvider).state();
        QList<NoteListRow> rows;
        rows.reserve(state.notes.size());
        for (const Note& note : state.notes) {
            rows.append(NoteListRow{
                .note = note,
                .card = noteCardInputFor(note, store, NoteCardActions{.tap = true, .pin = true})});
        }
        list_->setRows(std::move(rows));
    }
    stack_->setCurrentWidget(shown);
}

// Runs once from the constructor and again on a language change. The error label gets its colour
// here but not its text, which is the server's.
void NoteSearchPage::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    bar_->setTitle(texts.nt_search_note());
    search_->setHintText(texts.nt_search_note());
    hint_->setText(texts.nt_search_note());
    hint_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.hintColor.name(QColor::HexArgb)));
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.hintColor.name(QColor::HexArgb)));
    emptyText_->setText(texts.nt_no_results_found());
    searchButton_->setText(texts.nt_search());
}

void NoteSearchPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
