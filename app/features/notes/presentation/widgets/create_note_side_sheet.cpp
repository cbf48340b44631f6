/*
 * Builds the desktop note editor and connects its widgets to the composer logic inherited from the
 * mixin. Edits of the title or the document go to fieldChanged, while tag changes go to the
 * editing-tags provider and come back to the screen through refreshHost. The constructor creates
 * all widgets before it connects signals, sets texts and refreshes, and the later methods rely on
 * that order. The two static openers present either this sheet or the full-screen mobile page and
 * complete when it closes.
 */
#include "features/notes/presentation/widgets/create_note_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/widgets/mobile_note_form_page.h"
#include "features/notes/presentation/widgets/note_tag_chip.h"
#include "features/notes/presentation/widgets/reminder_setup_side_sheet.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kNoteSheetRed = 0xFFEF4444;
constexpr QRgb kNoteSheetMuted = 0xFF979DD6;

} // namespace

CreateNoteSideSheet::CreateNoteSideSheet(ProviderContainer& container, std::optional<Note> note,
                                         QWidget* parent)
    : QWidget(parent), NoteComposerCloseMixin(this, container, std::move(note)) {
    setObjectName(QStringLiteral("createNoteSideSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);

    auto* headerRow = new QHBoxLayout();
    header_ = new QLabel(this);
    header_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.2}));
    headerRow->addWidget(header_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("createNoteClose"));
    close_->setIconSize(20);
    close_->setThemeTinted(true);
    close_->setOnTap(closeAction());
    headerRow->addWidget(close_);
    column->addLayout(headerRow);

    title_ = new CommonTextField(this);
    title_->setObjectName(QStringLiteral("createNoteTitle"));
    title_->setMaxLines(1);
    // Filled before `changed` is connected below, so the opening text does not count as an edit.
    title_->setText(openingTitle());
    column->addWidget(title_);

    tagSearch_ = new TextController(this);
    tagField_ = new TagTypeAhead(
        container_,
        [this](const Tag& tag) {
            // The tag goes to the provider, not to the chips: refreshHost draws those from the
            // current tag list. Clearing the search afterwards leaves the field ready for the next
            // tag.
            container_.read(noteEditingTagsProvider).add(tag);
            tagSearch_->clear();
        },
        tagSearch_, this);
    column->addWidget(tagField_);
    chips_ = new QWidget(this);
    chips_->setObjectName(QStringLiteral("createNoteChips"));
    chips_->hide();
    column->addWidget(chips_);

    QuillEditorWithToolbar::Params params;
    params.controller = document();
    params.toolbarAlignment = Qt::AlignLeft;
    params.showColors = true;
    params.showFontSize = false;
    params.showHeaderStyle = false;
    params.timeSource = &container_.timeSource();
    params.toolbarButtons = {QuillEditorWithToolbar::ToolbarButton{
        QStringLiteral("assets/svgs/alarm_icon.svg"),
        AppLocalizations::orEnglish(this).notesTexts().nt_set_reminder(), [this] {
            // The task can be dropped: a QCoro coroutine starts at the call and runs on after its
            // Task object is destroyed.
            QCoro::Task<void> opening = openReminderPanel();
            Q_UNUSED(opening);
        }}};
    editor_ = new QuillEditorWithToolbar(params, this);
    editor_->setObjectName(QStringLiteral("createNoteEditor"));
    column->addWidget(editor_, 1);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The mode decides which button exists, and the other pointer stays null for the sheet's whole
    // life. Code that touches `delete_` or `cancel_` has to check for that. The captions are empty
    // here because retranslate fills them in.
    if (isEditMode()) {
        delete_ = new CommonOutlinedButton(QString(), buttons_);
        delete_->setObjectName(QStringLiteral("createNoteDelete"));
        delete_->setBorderColor(QColor::fromRgba(kNoteSheetRed));
        delete_->setButtonHeight(50);
        row->addWidget(delete_, 1);
    } else {
        cancel_ = new CommonOutlinedButton(QString(), buttons_);
        cancel_->setObjectName(QStringLiteral("createNoteCancel"));
        cancel_->setBorderColor(QColor::fromRgba(kNoteSheetMuted));
        cancel_->setButtonHeight(50);
        row->addWidget(cancel_, 1);
    }
    save_ = new CommonButton(QString(), buttons_);
    save_->setObjectName(QStringLiteral("createNoteSave"));
    save_->setButtonHeight(50);
    save_->setBgColor(QColor::fromRgba(0xFF1D2AA6));
    row->addWidget(save_, 1);
    column->addWidget(buttons_);

    connect(title_, &CommonTextField::changed, this, [this] { fieldChanged(); });
    connect(document(), &RichTextController::changed, this, [this] { fieldChanged(); });
    ComposerRouteGuard::install(*this);
    // Has to follow the creation of all widgets, as it uses the header, title, editor and save
    // button without null checks.
    retranslate();
    refreshHost();
    seedTagsLater();
}

CreateNoteSideSheet::~CreateNoteSideSheet() {
    // Called here because the title field and this class's overrides still exist in this body.
    // Once the mixin's own destructor runs, a virtual call no longer reaches titleText() below.
    disposeDraftPersistence();
}

QString CreateNoteSideSheet::titleText() const {
    // The field is null until the constructor creates it; a call before that gets the opening
    // title instead.
    return title_ ? title_->text() : openingTitle();
}

// The flag is ignored: a save and a delete both close the route with true, so a caller of show()
// cannot tell them apart. The mobile page reports which one it was.
void CreateNoteSideSheet::closeAfterSuccess(bool) {
    Route::closeRouteOf(this, true);
}

void CreateNoteSideSheet::refreshHost() {
    // `save_` is the last widget the constructor creates, so once it is set the chips and the
    // button row exist too. An earlier call does nothing.
    if (!save_) {
        return;
    }
    const QList<Tag> tags = currentTags();
    // Rebuilds the chips only when an id, a name or the order differs, so a refresh caused by
    // typing leaves them alone. The size test must come first: this form of std::equal reads as
    // many elements from the second list as the first one has, and would run past the end with 3
    // tags against 2 shown. `chipsBuilt_` forces the first fill, because an empty tag list equals
    // the initially empty `shownTags_`.
    if (!chipsBuilt_ || tags.size() != shownTags_.size() ||
        !std::equal(tags.begin(), tags.end(), shownTags_.begin(),
                    [](const Tag& a, const Tag& b) { return a.id == b.id && a.name == b.name; })) {
        chipsBuilt_ = true;
        shownTags_ = tags;
        // The chip callbacks hold a guarded pointer, which turns null with the sheet, so a late
        // tap does nothing.
        const QPointer<CreateNoteSideSheet> self(this);
        fillNoteTagChips(chips_, tags, [self](const Tag& tag) {
            if (self) {
                self->container_.read(noteEditingTagsProvider).remove(tag);
            }
        });
    }
    // The button row gives up its space while the on-screen keyboard is open, and returns at the
    // next refresh after it closes.
    buttons_->setVisible(!ScreenSizeUtil::isKeyboardOpening(this));
    refreshActionButtons(delete_, cancel_, save_);
}

QCoro::Task<void> CreateNoteSideSheet::openReminderPanel() {
    RightSheetOptions options;
    // The barrier colour is in ARGB order: alpha 0x8A is 138 of 255, a black of about 54%. The
    // sheet itself is transparent and square, so it adds no fill or rounding around the panel.
    options.barrierColor = QColor::fromRgba(kReminderBarrier);
    options.sheetColor = QColor(Qt::transparent);
    options.sheetBorderRadius = 0;
    options.slideMs = kReminderSlideMs;
    auto* panel = new ReminderSetupSideSheet(false);
    panel->setAccessibleName(AppLocalizations::orEnglish(this).notesTexts().nt_reminder());
    QCoro::Task<QVariant> showing =
        AppSideSheet::right(this, panel, ReminderSetupSideSheet::kDesktopWidth, options);
    // The wait is only for the closing, and the result is dropped. No member is used afterwards,
    // so it does not matter if this sheet is gone by then.
    co_await showing;
}

void CreateNoteSideSheet::mousePressEvent(QMouseEvent* event) {
    // A press arrives here only if no child accepted it, which makes it a tap on free space.
    // Clearing the focus then lets the keyboard go; focusWidget() may be null.
    if (ScreenSizeUtil::isKeyboardOpening(this) && focusWidget()) {
        focusWidget()->clearFocus();
    }
    QWidget::mousePressEvent(event);
}

void CreateNoteSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void CreateNoteSideSheet::retranslate() {
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    const NotesTexts& texts = common.notesTexts();
    header_->setText(isEditMode() ? texts.nt_edit_note() : texts.nt_create_note());
    title_->setHintText(texts.nt_note_title_hint());
    editor_->setPlaceholder(texts.nt_write_your_note());
    if (delete_) {
        delete_->setText(texts.nt_delete());
    }
    if (cancel_) {
        cancel_->setText(common.cancel());
    }
    save_->setText(isEditMode() ? common.update() : common.save());
}

QCoro::Task<QVariant> CreateNoteSideSheet::show(QWidget* context, ProviderContainer& container,
                                                std::optional<Note> note) {
    // `context` and `container` are used only before the first suspension, so the caller's
    // reference need not last until the sheet closes. The note is taken by value and moved on.
    auto* sheet = new CreateNoteSideSheet(container, std::move(note));
    RightSheetOptions options;
    options.sheetBorderRadius = kCornerRadius;
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, kWidth, options);
    const QVariant result = co_await showing;
    co_return result;
}

QCoro::Task<std::optional<NoteFormResult>>
CreateNoteSideSheet::showMobile(QWidget* context, ProviderContainer& container,
                                std::optional<Note> note) {
    // Without a navigator above `context` no page is created, and the caller gets the same empty
    // answer as for a page that was left without saving.
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    Route* route = navigator->push(new PageRoute(new MobileNoteFormPage(container, std::move(note)),
                                                 QStringLiteral("mobileNoteForm")));
    QCoro::Task<QVariant> closing = route->result();
    const QVariant value = co_await closing;
    // This test must precede the conversion: toInt() on an empty value gives 0, which is
    // NoteFormResult::saved, so a cancelled page would be reported as a save.
    if (!value.isValid() || value.isNull()) {
        co_return std::nullopt;
    }
    // Reverses the cast in MobileNoteFormPage::closeAfterSuccess: 0 is saved and 1 is deleted.
    co_return static_cast<NoteFormResult>(value.toInt());
}
