/*
 * Lets the user put together a note's tag list and closes its route with that list when saved. The
 * selection lives in noteTagPickerProvider: the search field, the plus button and the chips change
 * it there, and a subscription calls refresh() to redraw from it. A suggestion first becomes the
 * pending tag and joins the selection when plus is pressed; with nothing pending, plus creates a
 * tag from the typed text after a confirmation. Closing with the cross passes no list back.
 */
#include "features/notes/presentation/widgets/note_choose_tag_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/type_ahead/suggestions_controller.h"
#include "features/notes/presentation/providers/note_tag_picker_notifier.h"
#include "features/notes/presentation/widgets/note_tag_chip.h"
#include "features/tag/presentation/offered/tag_form_notifier.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Background of the plus button while a tag is pending, paired with a white icon.
constexpr QRgb kChooserBrand = 0xFF1D2AA6;

} // namespace

NoteChooseTagSheet::NoteChooseTagSheet(ProviderContainer& container, QList<Tag> initialTags,
                                       QWidget* parent)
    : QWidget(parent), container_(container), initialTags_(std::move(initialTags)) {
    setObjectName(QStringLiteral("noteChooseTagSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    setFixedHeight(int(ScreenSizeUtil::getScreenHeight(parent) * kHeightFactor));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout();
    title_ = new QLabel(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.2}));
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("chooseTagClose"));
    close_->setIconSize(22);
    close_->setThemeTinted(true);
    close_->setOnTap([this] { Route::closeRouteOf(this); });
    header->addWidget(close_);
    column->addLayout(header);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // One text controller is shared by the field, the add row and the plus button, so clearing it
    // after a tag was added also empties the field.
    search_ = new TextController(this);
    suggestions_ = new SuggestionsController(this);
    // Choosing a suggestion only marks it as pending. It is not part of the selection until
    // onAddPressed() confirms it.
    tagField_ = new TagTypeAhead(
        container_,
        [this](const Tag& tag) { container_.read(noteTagPickerProvider).setPending(tag); }, search_,
        this);
    tagField_->setSuggestionsController(suggestions_);
    tagField_->setEmptyBuilder([this] { return buildAddRow(); });
    row->addWidget(tagField_, 1);
    add_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 20, 20, QColor(), this),
        [this] { onAddPressed(); }, this, 50);
    add_->setObjectName(QStringLiteral("chooseTagAdd"));
    add_->setBorderRadius(CornerRadii::all(8));
    row->addWidget(add_);
    column->addLayout(row);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    chips_ = new QWidget();
    chips_->setObjectName(QStringLiteral("chooseTagChips"));
    scroll->setWidget(chips_);
    // The chips take whatever height the header, search row and save button leave, and scroll
    // beyond that.
    column->addWidget(scroll, 1);

    save_ = new CommonButton(QString(), this);
    save_->setObjectName(QStringLiteral("chooseTagSave"));
    save_->setButtonHeight(50);
    column->addWidget(save_);

    const QPointer<NoteChooseTagSheet> self(this);
    // The picker state lives outside this widget, so it is reset before the subscription starts;
    // otherwise a selection from an earlier sheet could show up here.
    container_.invalidate(noteTagPickerProvider);
    picker_ = std::make_shared<ProviderSubscription>(
        container_.listen(noteTagPickerProvider, [self](const NoteTagPickerState&) {
            if (self) {
                self->refresh();
            }
        }));
    // Seeding waits for the next turn of the event loop, after the constructor has returned. With
    // this sheet as the timer's context, the call is dropped if the sheet is destroyed first.
    QTimer::singleShot(0, this,
                       [this] { container_.read(noteTagPickerProvider).seed(initialTags_); });
    // Both calls need the widgets made above: retranslate() fills the title and the save button,
    // which start without text, and refresh() builds the first chips.
    retranslate();
    refresh();
}

NoteChooseTagSheet::~NoteChooseTagSheet() = default;

QList<Tag> NoteChooseTagSheet::shownTags() const {
    const NoteTagPickerState& picker = container_.read(noteTagPickerProvider).state();
    // isSeeded tells "not filled yet" from "emptied by the user". Testing for an empty selection
    // instead would bring the initial tags back once the last chip is removed.
    return picker.isSeeded ? picker.selected : initialTags_;
}

QWidget* NoteChooseTagSheet::buildAddRow() {
    const QString text = search_->text().trimmed();
    // Blank input gets an empty widget rather than null, as there is no name to offer.
    if (text.isEmpty()) {
        return new QWidget();
    }
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("chooseTagAddRow"));
    row->setCursor(creating_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(8);
    if (creating_) {
        layout->addWidget(new AppLoadingIndicator(18, 2, QColor(), row));
    } else {
        layout->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 18, 18, QColor(), row));
    }
    auto* label =
        new QLabel(AppLocalizations::orEnglish(this).notesTexts().nt_add_quoted(text), row);
    label->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 500, 1.2}));
    layout->addWidget(label, 1);
    // A press on the row creates, unless a create runs.
    class Tap : public QObject {
    public:
        // The name is copied when the row is built, so a press creates the tag the label shows.
        // The filter belongs to the row and goes away with it, and the QPointer covers a row that
        // outlives the sheet.
        Tap(NoteChooseTagSheet* sheet, QString name, QObject* parent)
            : QObject(parent), sheet_(sheet), name_(std::move(name)) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonRelease && sheet_ && !sheet_->isCreating()) {
                // A QCoro task starts at once and keeps running after its handle is gone, so the
                // local may end with this handler. The same holds in onAddPressed().
                QCoro::Task<void> creating = sheet_->createTag(name_);
                Q_UNUSED(creating);
                return true;
            }
            return false;
        }

    private:
        QPointer<NoteChooseTagSheet> sheet_;
        QString name_;
    };
    row->installEventFilter(new Tap(this, text, row));
    return row;
}

void NoteChooseTagSheet::onAddPressed() {
    const NoteTagPickerState& picker = container_.read(noteTagPickerProvider).state();
    // A pending tag wins over the typed text: it already exists and needs no confirmation or
    // creation.
    if (picker.pending) {
        container_.read(noteTagPickerProvider).confirmPending();
        search_->clear();
        return;
    }
    QCoro::Task<void> creating = createTag(search_->text());
    Q_UNUSED(creating);
}

// The text is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first co_await. Blank text ends it before a dialog opens.
QCoro::Task<void> NoteChooseTagSheet::createTag(QString text) {
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        co_return;
    }
    const QPointer<NoteChooseTagSheet> self(this);
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title = common.notesTexts().nt_create_tag();
    options.message = common.notesTexts().nt_create_tag_message(name);
    options.confirmText = common.create();
    options.cancelText = common.cancel();
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    // The sheet may have been closed while the dialog was open, so self is tested before any
    // member is used. The same test follows the save below.
    if (!confirmed || !self) {
        co_return;
    }
    // Held across the call so the form is not disposed in between; released however it ends.
    const ProviderSubscription holding = container_.listen(tagFormProvider, [] {});
    // From here until the save returns, the add row ignores presses.
    creating_ = true;
    refresh();
    ProviderContainer& container = container_;
    QCoro::Task<std::optional<Tag>> saving = container.read(tagFormProvider).createTag(name);
    const std::optional<Tag> created = co_await saving;
    // If the sheet is gone by now, the tag may have been created but is not added to any
    // selection.
    if (!self) {
        co_return;
    }
    creating_ = false;
    // No value means the create failed. The reason is read from the form state, which the
    // subscription above still keeps alive. The typed text is left in place, so the user can try
    // again.
    if (!created) {
        const std::optional<QString>& error = container.read(tagFormProvider).state().error;
        if (error && !error->isEmpty()) {
            AppToast::show(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(self), *error),
                AppToast::Options{.isError = true});
        }
        refresh();
        co_return;
    }
    container.read(noteTagPickerProvider).add(*created);
    search_->clear();
    // With the tag added, the list is closed and the focus dropped, which ends the typing.
    suggestions_->close();
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    refresh();
}

void NoteChooseTagSheet::refresh() {
    const NoteTagPickerState& picker = container_.read(noteTagPickerProvider).state();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool pending = picker.pending.has_value();
    add_->setBgColor(pending ? QColor::fromRgba(kChooserBrand)
                             : theme.colorScheme.surfaceContainerHighest());
    if (auto* icon = qobject_cast<CommonSvg*>(add_->child())) {
        icon->setColor(pending ? QColor(Qt::white) : theme.colorScheme.onSurfaceVariant());
    }
    const QList<Tag> tags = shownTags();
    // Chips are rebuilt only when an id, a name or the order changed, so a change of just the
    // pending tag leaves them alone. chipsBuilt_ forces the first build, since an empty list would
    // otherwise equal the still empty shownTags_. The size test must precede std::equal, which
    // reads as many items from shownTags_ as tags has.
    if (!chipsBuilt_ || tags.size() != shownTags_.size() ||
        !std::equal(tags.begin(), tags.end(), shownTags_.begin(),
                    [](const Tag& a, const Tag& b) { return a.id == b.id && a.name == b.name; })) {
        chipsBuilt_ = true;
        shownTags_ = tags;
        const QPointer<NoteChooseTagSheet> self(this);
        // Removing goes through the picker and not the widget; the subscription then calls
        // refresh(), which redraws the chips.
        fillNoteTagChips(chips_, tags, [self](const Tag& tag) {
            if (self) {
                self->container_.read(noteTagPickerProvider).remove(tag);
            }
        });
        chips_->show();
    }
    save_->setDisabledColor(theme.disabledColor);
    // Save has a handler only while at least one tag is shown. The handler asks shownTags() again
    // on the press instead of keeping the list from this refresh.
    if (!tags.isEmpty()) {
        save_->setOnPressed(
            [this] { Route::closeRouteOf(this, QVariant::fromValue(shownTags())); });
    } else {
        save_->clearOnPressed();
    }
}

// A press that no child widget took lands here and takes the focus away from the search field.
void NoteChooseTagSheet::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    QWidget::mousePressEvent(event);
}

void NoteChooseTagSheet::changeEvent(QEvent* event) {
    // Only the title and the save button hold translated text for the sheet's lifetime; the add
    // row and the dialog look theirs up when they are built.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void NoteChooseTagSheet::retranslate() {
    title_->setText(AppLocalizations::orEnglish(this).notesTexts().nt_choose_tag());
    save_->setText(AppLocalizations::orEnglish(this).save());
}
