/*
 * Runs the main notes screen in two forms: on desktop a filter bar with the list beside a detail
 * panel, on smaller windows a list with a floating button and separate pages. Shared providers
 * hold the notes, filters, selected index and unlocked bodies; user actions write to them, and
 * their listeners lead back to buildContent(), which redraws from that state. Crossing the size
 * limit replaces the whole widget tree through build(). Actions that wait for a dialog, a page or
 * the server are coroutines and check that the page still exists before they go on.
 */
#include "features/notes/presentation/pages/notes_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_state_view.h"
#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/notes/presentation/pages/note_detail_page.h"
#include "features/notes/presentation/pages/note_search_page.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/note_detail_view.h"
#include "features/notes/presentation/widgets/note_list_view.h"
#include "features/notes/presentation/widgets/secured_note_panel.h"
#include "features/notes/presentation/widgets/set_note_password_side_sheet.h"
#include "features/tag/presentation/offered/tag_page.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/debouncer.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kNotesBrand = 0xFF1D2AA6;
constexpr QRgb kNotesRed = 0xFFEF4444;
// Milliseconds between a change in the search field and the write of the shared query, which the
// whole page reacts to.
constexpr int kSearchDebounceMs = 500;

} // namespace

NotesPage::NotesPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      debouncer_(std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchDebounceMs),
                                             container.timeSource())) {
    setObjectName(QStringLiteral("notesPage"));
    // One rebuild serves these five providers, since buildContent() reads all the state it needs
    // afresh and does not depend on which one changed.
    const auto content = [this] { buildContent(); };
    container_.listen(noteListProvider, this, content);
    container_.listen(noteUnlockedStoreProvider, this, content);
    container_.listen(noteSearchQueryProvider, this, content);
    container_.listen(noteSelectedTagIdsProvider, this, content);
    container_.listen(noteSelectedIndexProvider, this, content);
    // The pinned filter has its own listener because it also changes the colour of the filter
    // buttons.
    container_.listen(noteShowPinnedOnlyProvider, this, [this] {
        refreshPinButtons();
        buildContent();
    });
    // The page has not been laid out yet, so its own size says little; the parent's is measured
    // when there is one. resizeEvent() corrects the form later from the page itself.
    desktop_ = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    build();
}

NotesPage::~NotesPage() {
    // Work waiting in the debouncer captures this page, so the debouncer is shut down with it.
    debouncer_->dispose();
}

// Builds the widget tree for the current value of desktop_, at the start and after each change of
// form. On a rebuild the caller has already hidden the old children and queued their deletion;
// this method drops the pointers to them.
void NotesPage::build() {
    // A widget holds one layout at a time, so the old one has to go before the new column can be
    // installed. Deleting a layout leaves its widgets alone, and on the first build the null
    // pointer is harmless.
    delete layout();
    // Several of these exist in one form only. Null tells refreshPinButtons(), placeFab() and
    // buildDetailPanel() that a widget is not there, so a pointer left from the other form would
    // lead them to a widget about to be deleted.
    detail_ = nullptr;
    detailKey_.reset();
    detailBuilt_ = false;
    search_ = nullptr;
    tagField_ = nullptr;
    tags_ = nullptr;
    pinFilter_ = nullptr;
    create_ = nullptr;
    mobilePin_ = nullptr;
    menuButton_ = nullptr;
    fab_ = nullptr;
    detailHost_ = nullptr;
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new CommonAppBar(texts.nt_notes(), this);
    bar_->setObjectName(QStringLiteral("notesBar"));
    bar_->setContainer(&container_);
    bar_->setIsMainTab(!desktop_);
    column->addWidget(bar_);
    if (desktop_) {
        column->addWidget(buildFilterBar());
    } else {
        mobilePin_ = new InkIconButton(QStringLiteral("assets/icons/lucide/pin.svg"),
                                       texts.nt_pin_filter(), bar_);
        mobilePin_->setObjectName(QStringLiteral("notesMobilePinFilter"));
        mobilePin_->setIconSize(22);
        mobilePin_->setOnTap([this] { togglePinnedFilter(); });
        menuButton_ = new InkIconButton(QStringLiteral("assets/svgs/three_dots_icon.svg"),
                                        texts.nt_more(), bar_);
        menuButton_->setObjectName(QStringLiteral("notesMobileMenu"));
        menuButton_->setIconSize(22);
        menuButton_->setThemeTinted(true);
        menuButton_->setOnTap([this] {
            QCoro::Task<void> showing = showMobileMenu();
            Q_UNUSED(showing);
        });
        bar_->setActions({mobilePin_, menuButton_});
    }

    stack_ = new QStackedWidget(this);
    loading_ = AppLoadingIndicator::centered(35, stack_);
    stack_->addWidget(loading_);
    disconnected_ = new DisconnectedView(
        [this] {
            QCoro::Task<void> loading = container_.read(noteListProvider).load();
            // The handle may go: a QCoro task starts when called and runs on without it. The same
            // holds for the other tasks dropped in this way below.
            Q_UNUSED(loading);
        },
        false, stack_);
    stack_->addWidget(disconnected_);
    error_ = new QLabel(stack_);
    error_->setObjectName(QStringLiteral("notesError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    applyTextStyle(error_, AppTextStyle{14, 400, 1.2});
    stack_->addWidget(error_);
    empty_ = new EmptyStateView(QStringLiteral("assets/icons/lucide/sticky-note.svg"),
                                texts.nt_no_notes_found(), QString(), EmptyStateStyle(), stack_);
    empty_->setObjectName(QStringLiteral("notesEmptyState"));
    stack_->addWidget(empty_);

    listArea_ = new QWidget(stack_);
    auto* row = new QHBoxLayout(listArea_);
    // Left, top, right and bottom come to 16, 12, 16, 16 on desktop and 12, 12, 12, 0 otherwise,
    // so mobile cards scroll right down to the edge.
    row->setContentsMargins(desktop_ ? 16 : 12, 12, desktop_ ? 16 : 12, desktop_ ? 16 : 0);
    row->setSpacing(16);
    list_ = new NoteListView(listArea_);
    list_->setOnAction(
        [this](const Note& note, NoteCardAction action) { onCardAction(note, action); });
    list_->setOnNearEnd([this] { maybeLoadMore(); });
    list_->setOnRetry([this] {
        QCoro::Task<void> retrying = container_.read(noteListProvider).retryLoadMore();
        Q_UNUSED(retrying);
    });
    if (desktop_) {
        // Stretch 1 against 2 for the detail panel: of 916 pixels inside the margins, 16 are
        // spacing, and the remaining 900 split into 300 for the list and 600 for the detail, size
        // limits permitting.
        row->addWidget(list_, 1);
        auto* detail = new QWidget(listArea_);
        detailHost_ = new QVBoxLayout(detail);
        detailHost_->setContentsMargins(0, 0, 0, 0);
        row->addWidget(detail, 2);
    } else {
        row->addWidget(list_, 1);
    }
    stack_->addWidget(listArea_);
    column->addWidget(stack_, 1);

    if (!desktop_) {
        // The button floats over the content and belongs to no layout, so placeFab() has to
        // position it here and again at each resize.
        fab_ = new CommonFloatingActionButton(
            [this] { openEditor(std::nullopt); },
            new CommonSvg(QStringLiteral("assets/icons/lucide/notebook-pen.svg"), 22, 22,
                          Qt::white),
            this);
        fab_->setObjectName(QStringLiteral("notesCreateFab"));
        fab_->setTooltip(texts.nt_create_note());
        fab_->setAccessibleName(texts.nt_create_note());
        placeFab();
    }
    // Last, because both calls work on the widgets made above and bring them in line with provider
    // state that may be older than this build.
    refreshPinButtons();
    buildContent();
}

// Builds the desktop row of filters and buttons. The caller puts the returned bar into the page's
// column; search_, tagField_ and the button pointers are set on the way and stay valid until the
// next build().
QWidget* NotesPage::buildFilterBar() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("notesFilterBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 4);
    row->setSpacing(10);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    search_ = new CommonSearchField(bar, &container_.timeSource());
    search_->setObjectName(QStringLiteral("notesSearchField"));
    search_->setHintText(AppLocalizations::orEnglish(this).search());
    search_->setOnChanged([this](const QString& text) {
        // The text is captured by value, since the reference passed to the handler may be gone
        // when the delayed call runs.
        debouncer_->run([this, text] { container_.read(noteSearchQueryProvider).set(text); });
    });
    fields->addWidget(search_, 1);
    tagText_ = new TextController(bar);
    tagField_ = new TagTypeAhead(
        container_,
        [this](const Tag& tag) {
            // Without an id there is nothing to filter by, so the current filter and selection
            // stay as they are.
            if (!tag.id) {
                return;
            }
            container_.read(noteSelectedTagIdsProvider).set(QStringList{*tag.id});
            // The selection is a position in the visible list, so under a new filter the old
            // number would point at some other note.
            resetSelection();
        },
        tagText_, bar, &container_.timeSource());
    tagField_->setObjectName(QStringLiteral("notesTagFilter"));
    fields->addWidget(tagField_, 1);
    row->addLayout(fields, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    tags_ = new CommonButton(QString(), bar);
    tags_->setObjectName(QStringLiteral("notesTagsButton"));
    auto* tagsChild = new QWidget;
    auto* tagsRow = new QHBoxLayout(tagsChild);
    tagsRow->setContentsMargins(14, 0, 14, 0);
    tagsRow->setSpacing(6);
    tagsRow->addWidget(
        new CommonSvg(QStringLiteral("assets/icons/lucide/tag.svg"), 18, 18, Qt::white, tagsChild));
    tagsLabel_ = new QLabel(texts.nt_tags(), tagsChild);
    applyTextStyle(tagsLabel_, AppTextStyle{14, 600, 1.0});
    tagsLabel_->setStyleSheet(QStringLiteral("color: white;"));
    tagsRow->addWidget(tagsLabel_);
    tags_->setChild(tagsChild);
    tags_->setBgColor(QColor::fromRgba(kNotesBrand));
    tags_->setButtonHeight(46);
    tags_->setAccessibleName(texts.nt_tags());
    tags_->setOnPressed([this] {
        // Tags may be changed on that page, so it is opened through the method that asks for a
        // note check once it closes.
        QCoro::Task<void> pushing = pushAndRecheck(new TagPage(container_));
        Q_UNUSED(pushing);
    });
    buttons->addWidget(tags_);
    pinFilter_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/icons/lucide/pin.svg"), 20, 20, Qt::white),
        [this] { togglePinnedFilter(); }, bar, 46);
    pinFilter_->setObjectName(QStringLiteral("notesPinFilter"));
    pinFilter_->setTooltip(texts.nt_pin_filter());
    pinFilter_->setAccessibleName(texts.nt_pin_filter());
    buttons->addWidget(pinFilter_);
    create_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/icons/lucide/notebook-pen.svg"), 20, 20, Qt::white),
        [this] { openEditor(std::nullopt); }, bar, 46);
    create_->setObjectName(QStringLiteral("notesCreateButton"));
    create_->setBgColor(QColor::fromRgba(kNotesBrand));
    create_->setTooltip(texts.nt_create_note());
    create_->setAccessibleName(texts.nt_create_note());
    buttons->addWidget(create_);
    row->addLayout(buttons, 2);
    return bar;
}

// Colours whichever pin button the current form has. The desktop button shows the filter by its
// background and needs a contrasting icon; the mobile one changes its icon colour alone.
void NotesPage::refreshPinButtons() {
    const bool on = container_.read(noteShowPinnedOnlyProvider).state();
    const AppThemeData& theme = ThemeController::themeOf(this);
    if (pinFilter_) {
        pinFilter_->setBgColor(on ? QColor::fromRgba(kNotesBrand)
                                  : theme.colorScheme.surfaceContainerHigh());
        // child() need not be an icon for this to work: the cast gives null for another type and
        // the recolouring is skipped.
        if (auto* icon = qobject_cast<CommonSvg*>(pinFilter_->child())) {
            icon->setColor(on ? QColor(Qt::white) : theme.colorScheme.onSurface);
        }
    }
    if (mobilePin_) {
        mobilePin_->setIconColor(on ? QColor::fromRgba(kNotesBrand) : theme.colorScheme.onSurface);
    }
}

// Keeps the order of the notes it is given. The selected index counts positions in this result, so
// buildContent() and onCardAction() must both go through here for a click to select the right
// note.
QList<Note> NotesPage::applyPinnedFilter(const QList<Note>& notes) const {
    if (!container_.read(noteShowPinnedOnlyProvider).state()) {
        return notes;
    }
    QList<Note> pinned;
    for (const Note& note : notes) {
        // Both marks are required: a note flagged as pinned but without a pin time is left out.
        if (note.isPinned && note.pinnedAt) {
            pinned.append(note);
        }
    }
    return pinned;
}

// Picks what the stack shows and fills it. Spinner and errors appear only while no notes are held,
// so a reload or a failure over existing notes keeps the list on screen. The empty view is decided
// after the pinned filter: five notes with none pinned count as empty when that filter is on.
void NotesPage::buildContent() {
    // A provider can notify before build() has created the stack; build() ends with its own call
    // to this method, so nothing is missed.
    if (!stack_) {
        return;
    }
    const NoteListState& state = container_.read(noteListProvider).state();
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    if (state.isLoading && state.notes.isEmpty()) {
        content_ = Content::loading;
        stack_->setCurrentWidget(loading_);
        return;
    }
    if (state.error && state.notes.isEmpty()) {
        if (DisconnectedView::matches(*state.error)) {
            content_ = Content::disconnected;
            stack_->setCurrentWidget(disconnected_);
        } else {
            content_ = Content::error;
            error_->setText(AppLocalizationsExt::resolve_api_error(
                AppLocalizations::orEnglish(this), *state.error));
            error_->setStyleSheet(
                QStringLiteral("color: %1;")
                    .arg(ThemeController::themeOf(this).hintColor.name(QColor::HexArgb)));
            stack_->setCurrentWidget(error_);
        }
        return;
    }
    const QList<Note> shown = applyPinnedFilter(state.notes);
    if (shown.isEmpty()) {
        content_ = Content::empty;
        // The line inviting the user to create a note appears only when nothing narrows the list.
        // Under a filter an empty result does not mean that there are no notes. A query of spaces
        // does not count as a filter here.
        const bool unfiltered =
            !container_.read(noteShowPinnedOnlyProvider).state() &&
            container_.read(noteSearchQueryProvider).state().trimmed().isEmpty() &&
            container_.read(noteSelectedTagIdsProvider).state().isEmpty();
        empty_->setTexts(texts.nt_no_notes_found(),
                         unfiltered ? texts.nt_create_note_subtitle() : QString());
        stack_->setCurrentWidget(empty_);
        return;
    }
    content_ = Content::list;
    stack_->setCurrentWidget(listArea_);
    int selected = container_.read(noteSelectedIndexProvider).state();
    // The stored index can outlive the list it was made for. With index 4 and three notes left,
    // the first is used; the provider keeps its 4, so this test has to run before shown.at() on
    // every pass.
    if (selected < 0 || selected >= shown.size()) {
        selected = 0;
    }
    const QMap<QString, UnlockedNote>& store = container_.read(noteUnlockedStoreProvider).state();
    QList<NoteListRow> rows;
    rows.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Note& note = shown[i];
        const bool isSelected = desktop_ && i == selected;
        NoteCardActions actions{.tap = true,
                                .pin = true,
                                .remove = desktop_,
                                .lock = true,
                                .removePin = true,
                                .changePin = true,
                                .lockAgain = true};
        // Mobile cards delete by the swipe, offered once a locked note is unlocked.
        const bool swipe = !desktop_ && (!note.isLocked || store.contains(note.id));
        rows.append(NoteListRow{.note = note,
                                .card = noteCardInputFor(note, store, actions, isSelected),
                                .dimmed = desktop_ && !isSelected,
                                .swipeDelete = swipe});
    }
    list_->setRows(std::move(rows));
    // A failed page load has its own error field, so it appears under the notes already loaded and
    // does not replace them.
    if (state.loadMoreError) {
        list_->setFooter(NoteListView::Footer::failed,
                         AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                                *state.loadMoreError));
    } else {
        list_->setFooter(state.isLoadingMore ? NoteListView::Footer::loading
                                             : NoteListView::Footer::none);
    }
    // The index was brought into range above and the list is not empty here, which at() requires.
    if (desktop_) {
        buildDetailPanel(shown.at(selected));
    }
}

// Shows the selected note beside the list, or the PIN panel while it is locked. buildContent()
// calls this on each state change, so the panel is rebuilt only when the key, made of everything
// visible in it, differs. Whatever the panel comes to depend on later has to enter the key too, or
// changes to it will not show.
void NotesPage::buildDetailPanel(const std::optional<Note>& selected) {
    // No host exists in the mobile form, nor between a switch to desktop and the rebuild queued
    // for it.
    if (!detailHost_) {
        return;
    }
    const QMap<QString, UnlockedNote>& store = container_.read(noteUnlockedStoreProvider).state();
    DetailKey key;
    QString body;
    if (selected) {
        key.id = selected->id;
        key.secured = selected->isLocked && !store.contains(selected->id);
        key.title = selected->title;
        body = store.contains(selected->id) ? store.value(selected->id).context : selected->context;
        key.body = body;
        for (const Tag& tag : selected->tags) {
            // The line break keeps id and name apart. Id 1 with name "2x" and id 12 with name "x"
            // would otherwise both read "12x".
            key.tagTexts.append(tag.id.value_or(QString()) + QLatin1Char('\n') +
                                tag.name.value_or(QString()));
        }
    }
    // build() resets both members, so a fresh tree gets a new panel even when the selected note is
    // the same as before.
    if (detailBuilt_ && detailKey_ == key) {
        return;
    }
    detailBuilt_ = true;
    detailKey_ = key;
    if (detail_) {
        // The change may come from a handler inside this very panel, so it is hidden at once and
        // deleted later from the event loop.
        detail_->hide();
        detail_->deleteLater();
    }
    if (!selected) {
        detail_ = nullptr;
        return;
    }
    if (key.secured) {
        auto* panel = new SecuredNotePanel(container_, selected->id);
        panel->setObjectName(QStringLiteral("secured_") + selected->id);
        detail_ = panel;
    } else {
        // Copied because the edit callback lives as long as the view, while selected refers to an
        // argument that ends with this call.
        const Note note = *selected;
        detail_ =
            new NoteDetailView(container_, note, body, true, [this, note] { openEditor(note); });
        detail_->setObjectName(QStringLiteral("noteDetailPanel"));
    }
    detailHost_->addWidget(detail_);
}

// Carries out a card's action. Most branches start a task and return; the visible result arrives
// later through the providers, so nothing is redrawn here.
void NotesPage::onCardAction(const Note& note, NoteCardAction action) {
    switch (action) {
    case NoteCardAction::tap:
        if (desktop_) {
            const QList<Note> shown =
                applyPinnedFilter(container_.read(noteListProvider).state().notes);
            // The note is looked up by id in the list as it is now, which may differ from the one
            // the card was drawn from. If it is no longer there, the selection stays put.
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (shown[i].id == note.id) {
                    container_.read(noteSelectedIndexProvider).set(int(i));
                    break;
                }
            }
        } else {
            QCoro::Task<void> pushing = pushAndRecheck(new NoteDetailPage(container_, note));
            Q_UNUSED(pushing);
        }
        break;
    case NoteCardAction::pin: {
        QCoro::Task<bool> pinning = container_.read(noteFormProvider).pinNote(note.id);
        Q_UNUSED(pinning);
        break;
    }
    case NoteCardAction::remove: {
        QCoro::Task<void> deleting = confirmAndDelete(note.id);
        Q_UNUSED(deleting);
        break;
    }
    case NoteCardAction::lock:
    case NoteCardAction::removePin:
    case NoteCardAction::changePin: {
        // Three actions share one side sheet and differ in its mode: lock sets a PIN, removePin
        // removes it, and what remains is changePin.
        const NotePasswordMode mode = action == NoteCardAction::lock ? NotePasswordMode::set
                                      : action == NoteCardAction::removePin
                                          ? NotePasswordMode::remove
                                          : NotePasswordMode::change;
        QCoro::Task<void> showing = SetNotePasswordSideSheet::show(this, container_, mode, note.id);
        Q_UNUSED(showing);
        break;
    }
    case NoteCardAction::lockAgain:
        // Dropping the unlocked body is enough to hide the note again: the store's listener
        // rebuilds the content, where a locked note without an entry counts as secured.
        container_.read(noteUnlockedStoreProvider).remove(note.id);
        break;
    }
}

// An empty optional opens the editor for a new note, a filled one for that note. The editor's
// result is not used here.
void NotesPage::openEditor(std::optional<Note> note) {
    if (desktop_) {
        QCoro::Task<QVariant> showing =
            CreateNoteSideSheet::show(this, container_, std::move(note));
        Q_UNUSED(showing);
    } else {
        QCoro::Task<std::optional<NoteFormResult>> showing =
            CreateNoteSideSheet::showMobile(this, container_, std::move(note));
        Q_UNUSED(showing);
    }
}

// Called whenever the list reports that its end is near. No test for a running load is made here.
void NotesPage::maybeLoadMore() {
    QCoro::Task<void> loading = container_.read(noteListProvider).loadMore();
    Q_UNUSED(loading);
}

void NotesPage::resetSelection() {
    container_.read(noteSelectedIndexProvider).set(0);
}

// The filter is switched first, so its listener may redraw once with the old index; buildContent()
// copes with one that is out of range, and the reset then selects the first note.
void NotesPage::togglePinnedFilter() {
    ValueNotifier<bool>& pinned = container_.read(noteShowPinnedOnlyProvider);
    pinned.set(!pinned.state());
    resetSelection();
}

// Asks, deletes and reports a failure. The id is taken by value because a coroutine's reference
// parameters can dangle after the first wait.
QCoro::Task<void> NotesPage::confirmAndDelete(QString noteId) {
    const NoteFormState& form = container_.read(noteFormProvider).state();
    // While the form is busy the request is dropped before any dialog appears, so a second delete
    // cannot be started over a running one.
    if (form.isLoading || form.isDeleting) {
        co_return;
    }
    const QPointer<NotesPage> self(this);
    // Taken while the page surely exists, so that later steps reach the container without going
    // through a member of the page.
    ProviderContainer& container = container_;
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    CommonConfirmDialogOptions options;
    options.title = texts.nt_delete_note_title();
    options.titleColor = QColor::fromRgba(kNotesRed);
    options.message = texts.nt_delete_note_message();
    options.confirmText = texts.nt_delete();
    options.confirmBgColor = QColor::fromRgba(kNotesRed);
    options.cancelText = AppLocalizations::orEnglish(this).cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // The page may have been destroyed while the dialog was open; then nothing is deleted, even
    // after a yes.
    if (!confirmed || !self) {
        co_return;
    }
    QCoro::Task<bool> deleting = container.read(noteFormProvider).deleteNote(noteId);
    const bool deleted = co_await deleting;
    if (!self) {
        co_return;
    }
    if (deleted) {
        // After a delete the old position would belong to another note, so the selection returns
        // to the first one.
        self->resetSelection();
        co_return;
    }
    const AppLocalizations& all = AppLocalizations::orEnglish(self);
    const std::optional<QString> error = container.read(noteFormProvider).state().error;
    // An absent or empty error text falls back to the general message, so the toast is never
    // blank.
    AppToast::show(error && !error->isEmpty() ? AppLocalizationsExt::resolve_api_error(all, *error)
                                              : all.unexpected_error_occurred(),
                   AppToast::Options{.isError = true});
}

// Opens a page, waits until it is closed and then asks for a note check, so that changes made
// there are picked up. Callers hand over a new page and must not use it after the call.
QCoro::Task<void> NotesPage::pushAndRecheck(QWidget* page) {
    const QPointer<NotesPage> self(this);
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        // Without a navigator no route takes the page over, and it would leak if it were not
        // deleted here.
        delete page;
        co_return;
    }
    ProviderContainer& container = container_;
    Route* route = navigator->push(new PageRoute(page));
    QCoro::Task<QVariant> closing = route->result();
    co_await closing;
    if (!self) {
        co_return;
    }
    const std::shared_ptr<NoteSocketCheckCoordinator> check =
        container.read(noteSocketCheckProvider);
    // The provider may hold no coordinator, in which case the check is skipped. The local shared
    // pointer keeps an existing one alive during the wait.
    if (check) {
        QCoro::Task<void> checking = check->requestCheck();
        co_await checking;
    }
}

// Shows the small menu of the mobile form. An entry just records the choice and closes the sheet;
// the chosen page is opened afterwards, when the sheet is out of the way.
QCoro::Task<void> NotesPage::showMobileMenu() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    const QColor text = ThemeController::themeOf(this).colorScheme.onSurface;
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("notesMobileMenuSheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    enum class Choice { none, search, tags };
    // Shared between the button handlers and this coroutine, because the sheet and its buttons may
    // already be gone when the choice is read.
    auto choice = std::make_shared<Choice>(Choice::none);
    const auto entry = [sheet, column, text, choice](const QString& icon, const QString& label,
                                                     Choice picked) {
        auto* button = new CommonButton(QString(), sheet);
        auto* child = new QWidget;
        auto* row = new QHBoxLayout(child);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(12);
        row->addWidget(new CommonSvg(icon, 20, 20, text, child));
        auto* name = new QLabel(label, child);
        applyTextStyle(name, AppTextStyle{15, 500, 1.0});
        row->addWidget(name, 1);
        button->setChild(child);
        button->setBgColor(Qt::transparent);
        button->setButtonHeight(48);
        button->setAccessibleName(label);
        button->setOnPressed([sheet, choice, picked] {
            *choice = picked;
            Route::closeRouteOf(sheet);
        });
        column->addWidget(button);
    };
    entry(QStringLiteral("assets/icons/lucide/search.svg"), texts.nt_search(), Choice::search);
    entry(QStringLiteral("assets/icons/lucide/tag.svg"), texts.nt_tags(), Choice::tags);
    column->addStretch(1);
    const QPointer<NotesPage> self(this);
    AdaptiveSheetOptions options;
    options.mobileHeightFactor = 0.25;
    QCoro::Task<QVariant> showing = AppSideSheet::adaptive(this, sheet, options);
    co_await showing;
    if (!self) {
        co_return;
    }
    // A sheet dismissed without a choice leaves the value at none, and neither branch runs.
    if (*choice == Choice::search) {
        self->showSearchNotePage();
    } else if (*choice == Choice::tags) {
        QCoro::Task<void> pushing = self->pushAndRecheck(new TagPage(self->container_));
        Q_UNUSED(pushing);
    }
}

void NotesPage::showSearchNotePage() {
    QCoro::Task<void> pushing = pushAndRecheck(new NoteSearchPage(container_));
    Q_UNUSED(pushing);
}

void NotesPage::retranslate() {
    bar_->setTitle(AppLocalizations::orEnglish(this).notesTexts().nt_notes());
}

// Puts the button 20 pixels from the right and bottom edges. On a page of 400 by 800 a button of
// 56 by 56 lands at 324, 724. Raising it keeps it above the stack, which covers the same area.
void NotesPage::placeFab() {
    if (fab_) {
        const QSize size = fab_->sizeHint();
        fab_->setGeometry(width() - size.width() - 20, height() - size.height() - 20, size.width(),
                          size.height());
        fab_->raise();
    }
}

void NotesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFab();
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    if (desktop != desktop_) {
        // Updated at once, so further resizes in the same form queue no second rebuild. The queued
        // task reads the value when it runs and so builds for the latest form.
        desktop_ = desktop;
        // The layout follows the size; rebuilt on the next turn, outside the resize.
        QTimer::singleShot(0, this, [this] {
            // Direct children are enough, since deleting a widget deletes those inside it. This
            // must come before build(), or the new widgets would be swept away with the old.
            const QList<QWidget*> old = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* child : old) {
                child->hide();
                child->deleteLater();
            }
            // Stops buildContent() from touching the old stack should a provider notify while
            // build() is still setting up the new one.
            stack_ = nullptr;
            build();
        });
    }
}

void NotesPage::changeEvent(QEvent* event) {
    // The event can arrive before the bar exists. The content is rebuilt as well, because the
    // empty view and resolved error messages take their texts from the current language.
    if (event->type() == QEvent::LanguageChange && bar_) {
        retranslate();
        buildContent();
    }
    QWidget::changeEvent(event);
}
