/*
 * Builds the full-screen note form, with the title and tag row placed inside the editor's box and
 * the action buttons beneath it. Title and document edits go to the mixin's fieldChanged, while
 * tags are chosen in a modal sheet whose result replaces the list in the editing-tags provider.
 * refreshHost then brings the page in line with the tags and the keyboard: pill or chips, Done
 * button or action row. As in the desktop sheet, widgets must all exist before signals are
 * connected and texts are set.
 */
#include "features/notes/presentation/widgets/mobile_note_form_page.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "common_widget/rich_text/rich_text_editor.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/notes/presentation/providers/note_editing_tags_notifier.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/note_choose_tag_sheet.h"
#include "features/notes/presentation/widgets/note_tag_chip.h"
#include "features/notes/presentation/widgets/reminder_setup_side_sheet.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/composer_close/composer_route_guard.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kMobileNoteRed = 0xFFEF4444;
constexpr QRgb kMobileNoteMuted = 0xFF979DD6;

// The rounded "Choose Tag" pill of a note without tags.
class ChooseTagPill : public QWidget {
public:
    ChooseTagPill(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("chooseTagPill"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 8, 6);
        row->setSpacing(4);
        label_ = new QLabel(this);
        label_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.2}));
        row->addWidget(label_);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 16, 16,
                                     QColor(), this));
        // Fixed in both directions, so the layout keeps the pill at its size hint and it hugs its
        // text instead of stretching across the row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setText(const QString& text) { label_->setText(text); }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor border = QColor::fromRgba(kMobileNoteMuted);
        // A dark theme swaps the fixed muted colour for the theme's text-side colour at 30%
        // opacity.
        if (theme.isDark()) {
            border = theme.colorScheme.onSurface;
            border.setAlphaF(0.3);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 0.5));
        // The half-pixel inset keeps the whole stroke inside the widget, as the pen is centred on
        // the outline. A pill of 100 by 30 is drawn as 99 by 29. Qt caps the vertical radius at
        // half the height, here 14.5 instead of 20, so the ends are fully rounded.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    QLabel* label_;
};

} // namespace

MobileNoteFormPage::MobileNoteFormPage(ProviderContainer& container, std::optional<Note> note,
                                       QWidget* parent)
    : QWidget(parent), NoteComposerCloseMixin(this, container, std::move(note)) {
    setObjectName(QStringLiteral("mobileNoteFormPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new CommonAppBar(QString(), this);
    // The back arrow runs the mixin's close action instead of popping the route directly.
    appBar_->setOnBack(closeAction());
    column->addWidget(appBar_);

    // The title and the tags sit inside the editor's box, under the toolbar.
    auto* header = new QWidget();
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 4, 16, 0);
    headerColumn->setSpacing(8);
    title_ = new CommonTextField(header);
    title_->setObjectName(QStringLiteral("mobileNoteTitle"));
    title_->setMaxLines(1);
    title_->setShowBorder(false);
    title_->setFontSize(18);
    // Set while nothing listens to `changed` yet, so opening a note is not taken for an edit.
    title_->setText(openingTitle());
    headerColumn->addWidget(title_);
    tagsRow_ = new QWidget(header);
    auto* tagsLayout = new QHBoxLayout(tagsRow_);
    tagsLayout->setContentsMargins(0, 0, 0, 0);
    tagsLayout->setSpacing(6);
    pill_ = new ChooseTagPill(
        [this] {
            // The local Task may go out of scope at once; the coroutine has already started and
            // finishes by itself.
            QCoro::Task<void> choosing = openChooseTagSheet();
            Q_UNUSED(choosing);
        },
        tagsRow_);
    tagsLayout->addWidget(pill_);
    chips_ = new QWidget(tagsRow_);
    chips_->setObjectName(QStringLiteral("mobileNoteChips"));
    tagsLayout->addWidget(chips_, 1);
    auto* plus = new InkIconButton(QStringLiteral("assets/svgs/plus_icon.svg"), tagsRow_);
    plus->setObjectName(QStringLiteral("mobileNoteAddTag"));
    plus->setCircular(true);
    plus->setBoxSize(QSizeF(26, 26));
    plus->setIconSize(16);
    plus->setThemeTinted(true);
    plus->setOnTap([this] {
        QCoro::Task<void> choosing = openChooseTagSheet();
        Q_UNUSED(choosing);
    });
    plus_ = plus;
    // Aligned to the bottom, so the button stays at the foot of the row when the chips make it
    // taller.
    tagsLayout->addWidget(plus_, 0, Qt::AlignBottom);
    headerColumn->addWidget(tagsRow_);

    QuillEditorWithToolbar::Params params;
    params.controller = document();
    params.showColors = true;
    params.showHeaderStyle = true;
    params.showFontSize = false;
    params.editorPadding = QMargins(16, 8, 16, 8);
    params.timeSource = &container_.timeSource();
    // The header was created without a parent and gets its place on the page through this
    // parameter.
    params.editorHeader = header;
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    // The order matters: the keyboard button has to stay last, because the code below takes the
    // last toolbar button as `done_`. A button added after it would be shown and hidden in its
    // place.
    params.toolbarButtons = {
        QuillEditorWithToolbar::ToolbarButton{QStringLiteral("assets/svgs/alarm_icon.svg"),
                                              texts.nt_set_reminder(),
                                              [this] {
                                                  QCoro::Task<void> opening = openReminderPanel();
                                                  Q_UNUSED(opening);
                                              }},
        QuillEditorWithToolbar::ToolbarButton{QStringLiteral("assets/svgs/keyboard_hide_icon.svg"),
                                              texts.nt_done(), [this] {
                                                  // `editor_` is assigned only after these parameters
                                                  // are complete, so the callback looks it up when
                                                  // tapped and checks it first.
                                                  if (editor_ && editor_->editor()) {
                                                      editor_->editor()->clearFocus();
                                                  }
                                              }}};
    editor_ = new QuillEditorWithToolbar(params, this);
    editor_->setObjectName(QStringLiteral("mobileNoteEditor"));
    // Only the buttons of the page's simple toolbar stay.
    const QList<QWidget*> toolbar = editor_->toolbarButtons();
    // The buttons are found by object name; if the toolbar renames one, it simply stays visible.
    // They are hidden, not deleted, so the toolbar's own pointers remain valid.
    for (QWidget* button : toolbar) {
        const QString name = button->objectName();
        if (name == QLatin1String("highlightColor") || name == QLatin1String("codeBlock")) {
            button->hide();
        }
    }
    // last() must not be called on an empty list. In that case `done_` stays null, which
    // refreshHost allows for.
    if (!toolbar.isEmpty()) {
        done_ = toolbar.last();
        done_->setObjectName(QStringLiteral("mobileNoteDone"));
    }
    column->addWidget(editor_, 1);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(12);
    // Exactly one of the two is created, by mode, and the mode does not depend on later edits.
    // Both share the row equally with the save button through the stretch of 1.
    if (isEditMode()) {
        delete_ = new CommonOutlinedButton(QString(), buttons_);
        delete_->setObjectName(QStringLiteral("mobileNoteDelete"));
        delete_->setBorderColor(QColor::fromRgba(kMobileNoteRed));
        delete_->setButtonHeight(50);
        row->addWidget(delete_, 1);
    } else {
        cancel_ = new CommonOutlinedButton(QString(), buttons_);
        cancel_->setObjectName(QStringLiteral("mobileNoteCancel"));
        cancel_->setBorderColor(QColor::fromRgba(kMobileNoteRed));
        cancel_->setButtonHeight(50);
        row->addWidget(cancel_, 1);
    }
    save_ = new CommonButton(QString(), buttons_);
    save_->setObjectName(QStringLiteral("mobileNoteSave"));
    save_->setButtonHeight(50);
    row->addWidget(save_, 1);
    column->addWidget(buttons_);

    connect(title_, &CommonTextField::changed, this, [this] { fieldChanged(); });
    connect(document(), &RichTextController::changed, this, [this] { fieldChanged(); });
    ComposerRouteGuard::install(*this);
    // Fills the captions left empty above. It uses the app bar, title, pill, editor and save
    // button unchecked, so it cannot move up before any of them.
    retranslate();
    refreshHost();
    seedTagsLater();
}

MobileNoteFormPage::~MobileNoteFormPage() {
    // Done in this destructor while `title_` is still alive: the child widgets are deleted later,
    // in QWidget's destructor.
    disposeDraftPersistence();
}

QString MobileNoteFormPage::titleText() const {
    // Covers calls made while the constructor has not yet created the field.
    return title_ ? title_->text() : openingTitle();
}

void MobileNoteFormPage::closeAfterSuccess(bool deleted) {
    // Sent as an int so that it travels in the route's result; showMobile casts it back. The
    // numbers come from the enum's order, so both ends must keep using the same enum.
    Route::closeRouteOf(
        this, static_cast<int>(deleted ? NoteFormResult::deleted : NoteFormResult::saved));
}

void MobileNoteFormPage::refreshHost() {
    // The save button is created last, so this single test covers the pill, the chips, the plus
    // button and the button row.
    if (!save_) {
        return;
    }
    const QList<Tag> tags = currentTags();
    // Skips the rebuild when the same tags are already shown. Names are compared as well as ids,
    // so a renamed tag gets a fresh chip. On the first call both lists may be empty and therefore
    // equal, which is why the flag is tested too.
    if (!chipsBuilt_ || tags.size() != shownTags_.size() ||
        !std::equal(tags.begin(), tags.end(), shownTags_.begin(),
                    [](const Tag& a, const Tag& b) { return a.id == b.id && a.name == b.name; })) {
        chipsBuilt_ = true;
        shownTags_ = tags;
        // A chip's callback may run after the page is gone; the guarded pointer is null then.
        const QPointer<MobileNoteFormPage> self(this);
        fillNoteTagChips(chips_, tags, [self](const Tag& tag) {
            if (self) {
                self->container_.read(noteEditingTagsProvider).remove(tag);
            }
        });
    }
    // The pill and the plus button are two entries to the same sheet, and exactly one is visible:
    // the pill with no tags, the plus button from the first tag on.
    pill_->setVisible(tags.isEmpty());
    plus_->setVisible(!tags.isEmpty());
    const bool keyboard = ScreenSizeUtil::isKeyboardOpening(this);
    // Done and the action row exclude each other: with the keyboard open the user can only finish
    // typing, and with it closed the row returns. `done_` is null if the toolbar gave no buttons.
    if (done_) {
        done_->setVisible(keyboard);
    }
    buttons_->setVisible(!keyboard);
    refreshActionButtons(delete_, cancel_, save_);
}

QCoro::Task<void> MobileNoteFormPage::openChooseTagSheet() {
    // The page can be destroyed while the sheet is open, so it is watched through a guarded
    // pointer.
    const QPointer<MobileNoteFormPage> self(this);
    ProviderContainer* container = &container_;
    const QList<Tag> initial = currentTags();
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [container, initial](QWidget*) { return new NoteChooseTagSheet(*container, initial); },
        ModalSheetOptions{.isScrollControlled = true, .topCornerRadius = 16});
    const QVariant value = co_await showing;
    // `self` is tested before any member is used. A sheet dismissed without a result leaves the
    // tags as they were.
    if (!self || !value.isValid() || value.isNull()) {
        co_return;
    }
    const std::optional<QList<Tag>> chosen = sheetResult<QList<Tag>>(value);
    // An empty list is still a choice and clears the note's tags; only a missing result is
    // ignored.
    if (chosen) {
        container_.read(noteEditingTagsProvider).replace(*chosen);
    }
}

QCoro::Task<void> MobileNoteFormPage::openReminderPanel() {
    // Measured once, when the panel opens, and captured by value, so a later change of the screen
    // height does not resize it. int() drops the fraction: 600.7 becomes 600.
    const double height = ScreenSizeUtil::getScreenHeight(this) * kReminderHeightFactor;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [height](QWidget*) {
            auto* panel = new ReminderSetupSideSheet(true);
            panel->setFixedHeight(int(height));
            return panel;
        },
        ModalSheetOptions{.backgroundColor = QColor(Qt::transparent),
                          .barrierColor = QColor::fromRgba(CreateNoteSideSheet::kReminderBarrier),
                          .isScrollControlled = true});
    co_await showing;
}

void MobileNoteFormPage::mousePressEvent(QMouseEvent* event) {
    // Tapping free space while typing takes the focus away from the field. The null check covers a
    // page where no child has had the focus.
    if (ScreenSizeUtil::isKeyboardOpening(this) && focusWidget()) {
        focusWidget()->clearFocus();
    }
    QWidget::mousePressEvent(event);
}

void MobileNoteFormPage::changeEvent(QEvent* event) {
    // Qt sends this event when the application's translators change, so an open form switches
    // language without being rebuilt and keeps its text.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void MobileNoteFormPage::retranslate() {
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    const NotesTexts& texts = common.notesTexts();
    appBar_->setTitle(texts.nt_notes());
    title_->setHintText(texts.nt_title_hint());
    // The cast is unchecked and relies on the constructor always storing a ChooseTagPill in
    // `pill_`. That class is local to this file, hence the plain widget pointer.
    static_cast<ChooseTagPill*>(pill_)->setText(texts.nt_choose_tag());
    editor_->setPlaceholder(texts.nt_write_your_notes_here());
    if (delete_) {
        delete_->setText(texts.nt_delete());
    }
    if (cancel_) {
        cancel_->setText(common.cancel());
    }
    save_->setText(isEditMode() ? common.update() : common.save());
}
