/*
 * Builds the sheet that creates or edits a collection and returns the result to the caller of
 * show. The chosen icon, the colour, the loading flag and the error live in the form provider,
 * while the name lives only in the text field. Clicks write to the provider, its changes come back
 * through a listener, and refresh copies them onto the widgets. On success handleSubmit stores the
 * collection in a slot shared with show and then pops the sheet, which lets show resume and read
 * the slot.
 */
#include "features/collection/presentation/widgets/create_collection_side_sheet.h"

#include "common_widget/buttons/common_color_picker.h"
#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/collection/presentation/providers/create_collection_form_notifier.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Background of the submit button and, at 10 % opacity, of the selected icon cell.
constexpr QRgb kCollectionSheetBrand = 0xFF1D2AA6;

// Returns the label without text; retranslate fills it in, so a language change reaches it too.
QLabel* collectionSectionLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    QFont font = withTextStyle(label->font(), AppTextStyle{10, 600});
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    return label;
}

} // namespace

// The presence of `initial` selects edit mode for the sheet's whole life. The slot in saved_ is
// allocated here, so it is never null, and it holds no collection until a submit succeeds.
CreateCollectionSideSheet::CreateCollectionSideSheet(ProviderContainer& container,
                                                     std::optional<QString> conversationId,
                                                     std::optional<Collection> initial,
                                                     QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)),
      initial_(std::move(initial)), saved_(std::make_shared<std::optional<Collection>>()) {
    setObjectName(QStringLiteral("createCollectionSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(20, 16, 12, 16);
    auto* titles = new QVBoxLayout;
    title_ = new QLabel(header);
    title_->setFont(withTextStyle(font(), AppTextStyle{18, 700}));
    subtitle_ = new QLabel(header);
    subtitle_->setFont(withTextStyle(font(), AppTextStyle{13, 400}));
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    headerLayout->addLayout(titles, 1);
    close_ = new QToolButton(header);
    close_->setObjectName(QStringLiteral("createCollectionClose"));
    close_->setAutoRaise(true);
    close_->setIconSize(QSize(20, 20));
    close_->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), QSize(20, 20),
                                devicePixelRatioF(), QColor::fromRgba(0xFFEF4444))));
    // The navigator is looked up at the click, not at construction, when the sheet may not yet be
    // inside one. Popping here leaves the saved slot empty, which show reports as closed without
    // saving.
    connect(close_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    headerLayout->addWidget(close_, 0, Qt::AlignTop);
    layout->addWidget(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(20, 16, 20, 16);
    bodyLayout->setSpacing(12);
    name_ = new CommonTextField(body);
    name_->setObjectName(QStringLiteral("collectionNameField"));
    name_->setTextInputAction(TextInputAction::done);
    bodyLayout->addWidget(name_);

    iconLabel_ = collectionSectionLabel(body);
    bodyLayout->addWidget(iconLabel_);
    auto* iconRow = new QWidget(body);
    auto* iconGrid = new QGridLayout(iconRow);
    iconGrid->setContentsMargins(0, 0, 0, 0);
    iconGrid->setHorizontalSpacing(8);
    iconGrid->setVerticalSpacing(8);
    // The choices come from the form notifier, so the text of a cell can be compared directly with
    // the icon selected in the form.
    const QStringList icons = CreateCollectionFormNotifier::iconChoices();
    for (qsizetype i = 0; i < icons.size(); ++i) {
        auto* cell = new QToolButton(iconRow);
        cell->setObjectName(QStringLiteral("collectionIcon%1").arg(i));
        cell->setText(icons.at(i));
        cell->setAccessibleName(icons.at(i));
        cell->setFixedSize(36, 36);
        cell->setCheckable(true);
        cell->setAutoRaise(true);
        QFont emoji = cell->font();
        emoji.setPixelSize(20);
        cell->setFont(emoji);
        const QString icon = icons.at(i);
        // The icon is captured by value, since both the loop variable and the list are gone by the
        // time of a click.
        connect(cell, &QToolButton::clicked, this,
                [this, icon] { container_.read(createCollectionFormProvider).selectIcon(icon); });
        // Five cells to a row: index 7 lands in row 1, column 2.
        iconGrid->addWidget(cell, int(i / 5), int(i % 5));
        iconCells_.append(cell);
    }
    // Column 5 lies just past the five used ones and takes the spare width, which keeps the cells
    // together at the left.
    iconGrid->setColumnStretch(5, 1);
    bodyLayout->addWidget(iconRow);

    colorLabel_ = collectionSectionLabel(body);
    bodyLayout->addWidget(colorLabel_);
    // The callback only reports the pick to the form; the colour shown as selected is set by
    // refresh from the form's state.
    colors_ = new CommonColorPicker(
        CreateCollectionFormNotifier::colorChoices(), QColor::fromRgba(0xFF2437E0),
        [this](const QColor& color) {
            container_.read(createCollectionFormProvider).selectColor(color);
        },
        true, body);
    colors_->setObjectName(QStringLiteral("collectionColorPicker"));
    bodyLayout->addWidget(colors_);
    bodyLayout->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(20, 12, 20, 20);
    submit_ = new CommonButton(QString(), footer);
    submit_->setObjectName(QStringLiteral("collectionSubmit"));
    submit_->setBgColor(QColor::fromRgba(kCollectionSheetBrand));
    submit_->setButtonHeight(50);
    footerLayout->addWidget(submit_);
    layout->addWidget(footer);

    // Done before the changed signal is connected, so filling in the old title does not run
    // refresh on a half-built sheet.
    if (initial_) {
        name_->setText(initial_->title);
    }
    // The name is not part of the form state, so typing notifies no provider listener; without
    // this connection the submit button would not follow the text.
    connect(name_, &CommonTextField::changed, this, [this] { refresh(); });
    // The keyboard's done action bypasses the button, so it has to make the check that the button
    // gets from refresh.
    connect(name_, &CommonTextField::submitted, this, [this] {
        if (canSubmit()) {
            handleSubmit();
        }
    });
    // Sets the first texts; later calls come from changeEvent.
    retranslate();

    // The listener needs the previous state as well, to tell a new error from one that is still
    // standing.
    container_.listenWithPrevious(
        createCollectionFormProvider, this,
        [this](const CreateCollectionFormState& before, const CreateCollectionFormState& now) {
            // Shows the toast only when the error differs from the one before, so a change of icon
            // or colour while the same error stands does not repeat it. An empty error text shows
            // none.
            if (now.error && !now.error->isEmpty() && before.error != now.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *now.error),
                               AppToast::Options{.isError = true});
            }
            refresh();
        },
        true);

    // Seeding and focusing wait for the event loop, when the constructor has returned. The sheet
    // can be destroyed before that, hence the guarded pointer.
    QPointer<CreateCollectionSideSheet> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) {
            return;
        }
        // Only an edit seeds the form with the collection's values. The title was already put into
        // the field above.
        if (self->initial_) {
            self->container_.read(createCollectionFormProvider).seedForEdit(*self->initial_);
        }
        if (self->name_->lineEdit()) {
            self->name_->lineEdit()->setFocus();
        }
    });
}

// The rule itself belongs to the form notifier; this supplies the two things the notifier does not
// hold, the trimmed name and whether this is an edit. A name of three spaces is passed on as an
// empty one.
bool CreateCollectionSideSheet::canSubmit() const {
    return container_.read(createCollectionFormProvider)
        .canSubmit(name_->text().trimmed(), initial_.has_value());
}

// Brings the widgets in line with the form. It runs on form changes and on typing, so it has to
// give the same result however often it is called.
void CreateCollectionSideSheet::refresh() {
    const CreateCollectionFormState& form = container_.read(createCollectionFormProvider).state();
    for (QToolButton* cell : iconCells_) {
        // The form decides which cell is checked, not the cell's own toggling on a click.
        cell->setChecked(cell->text() == form.selectedIcon);
        cell->setEnabled(!form.isLoading);
        QColor tint = QColor::fromRgba(kCollectionSheetBrand);
        tint.setAlphaF(0.1);
        cell->setStyleSheet(cell->isChecked() ? QStringLiteral("QToolButton { background: %1; "
                                                               "border-radius: 6px; }")
                                                    .arg(tint.name(QColor::HexArgb))
                                              : QString());
    }
    colors_->setSelectedColor(form.selectedColor);
    // While a submit is running the inputs and the close button are disabled, so what the user
    // sees stays what was sent.
    colors_->setPickerEnabled(!form.isLoading);
    name_->setEnabled(!form.isLoading);
    close_->setEnabled(!form.isLoading);
    submit_->setIsLoading(form.isLoading);
    // The handler is attached only while submitting is allowed, because handleSubmit does not
    // check again.
    if (canSubmit()) {
        submit_->setOnPressed([this] { handleSubmit(); });
    } else {
        submit_->clearOnPressed();
    }
}

// Starts the save and returns without waiting for it. What the continuation needs is copied to
// locals first, since the sheet may be destroyed before the reply arrives. Callers must have
// checked canSubmit.
void CreateCollectionSideSheet::handleSubmit() {
    QPointer<CreateCollectionSideSheet> self(this);
    const bool editMode = initial_.has_value();
    const std::optional<QString> conversationId = conversationId_;
    const std::shared_ptr<std::optional<Collection>> saved = saved_;
    QCoro::Task<std::optional<Collection>> submitting =
        container_.read(createCollectionFormProvider)
            .submit(conversationId, name_->text().trimmed());
    // The lambda captures nothing and takes everything as parameters: a coroutine copies its
    // parameters into its own frame, whereas captures would live in the closure, which is gone
    // once handleSubmit returns.
    auto finish = [](QPointer<CreateCollectionSideSheet> self, bool editMode,
                     std::optional<QString> conversationId,
                     std::shared_ptr<std::optional<Collection>> saved,
                     QCoro::Task<std::optional<Collection>> submitting) -> QCoro::Task<void> {
        const std::optional<Collection> collection = co_await std::move(submitting);
        // Without a collection the save failed: the sheet stays open, and the error toast comes
        // from the provider listener. If the sheet itself is gone, there is nothing left to update
        // or pop.
        if (!self || !collection) {
            co_return;
        }
        const AppLocalizations& texts = AppLocalizations::orEnglish(self);
        // An edit and a plain creation each get a toast; a creation that takes a conversation
        // along shows none here.
        if (editMode) {
            AppToast::show(texts.conversationTexts().collection_updated(),
                           AppToast::Options{.isSuccess = true});
        } else if (!conversationId) {
            AppToast::show(texts.conversationTexts().collection_created(),
                           AppToast::Options{.isSuccess = true});
        }
        *saved = *collection;
        // The slot must be filled before the pop, because popping lets show go on and read it. The
        // value passed to pop is not what show returns.
        if (Navigator* navigator = Navigator::of(self)) {
            navigator->pop(QVariant(true));
        }
    };
    // Nothing awaits this task; the coroutine continues from its own frame when the submit
    // completes.
    QCoro::Task<void> finishing =
        finish(self, editMode, conversationId, saved, std::move(submitting));
    Q_UNUSED(finishing);
}

void CreateCollectionSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Sets the texts that depend on the language, with title, subtitle and button chosen by mode. A
// text added to the sheet belongs here, or it will keep the old language after a switch.
void CreateCollectionSideSheet::retranslate() {
    const auto& texts = AppLocalizations::orEnglish(this).conversationTexts();
    const bool edit = initial_.has_value();
    title_->setText(edit ? texts.collection_edit_title() : texts.collection_new_title());
    subtitle_->setText(edit ? texts.collection_edit_subtitle() : texts.collection_new_subtitle());
    close_->setAccessibleName(
        AppLocalizations::orEnglish(this).conversationTexts().collection_cancel());
    name_->setHintText(texts.collection_name_hint());
    // The section headings are upper-cased here, while the picker's accessible name below keeps
    // the translation's own case.
    iconLabel_->setText(texts.collection_icon_label().toUpper());
    colorLabel_->setText(texts.collection_color_label().toUpper());
    colors_->setAccessibleName(texts.collection_color_label());
    submit_->setText(edit ? texts.collection_update_button() : texts.collection_create_button());
}

QCoro::Task<std::optional<Collection>>
CreateCollectionSideSheet::show(QWidget* context, ProviderContainer& container,
                                std::optional<QString> conversationId,
                                std::optional<Collection> initial) {
    auto* sheet =
        new CreateCollectionSideSheet(container, std::move(conversationId), std::move(initial));
    // A second owner of the slot, taken before the sheet opens, so that the result can still be
    // read if the sheet has been deleted by the time the await returns.
    const std::shared_ptr<std::optional<Collection>> saved = sheet->saved_;
    // The size is checked once, on opening; a later resize does not turn one kind of sheet into
    // the other.
    if (ScreenSizeUtil::isDesktopSize(context)) {
        QCoro::Task<QVariant> opening = AppSideSheet::right(
            context, sheet, kDesktopWidth, RightSheetOptions{.sheetBorderRadius = 5});
        co_await std::move(opening);
    } else {
        QCoro::Task<QVariant> opening =
            AppSideSheet::bottom(context, sheet, BottomSheetOptions{.heightFactor = 0.7});
        co_await std::move(opening);
    }
    co_return *saved;
}
