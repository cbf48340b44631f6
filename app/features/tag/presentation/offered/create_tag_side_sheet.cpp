/*
 * Builds the form that creates or renames a tag and closes its own route with the saved tag.
 * Typing updates hasName_, the tagFormProvider subscription reports loading and errors, and both
 * lead to refresh(), which sets the state of Save and the error line. save() hands the trimmed
 * name to TagFormNotifier and closes the sheet only on success. The two static openers wrap the
 * same widget in a side sheet or a bottom sheet.
 */
#include "features/tag/presentation/offered/create_tag_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/fields/common_text_field.h"
#include "features/tag/presentation/offered/tag_form_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/notes_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// QRgb packs alpha first, so FF makes it opaque, followed by red EF, green 44 and blue 44. The
// error text and the Cancel border share it.
constexpr QRgb kTagFormRed = 0xFFEF4444;

} // namespace

CreateTagSideSheet::CreateTagSideSheet(ProviderContainer& container, std::optional<Tag> tag,
                                       QWidget* parent)
    : QWidget(parent), container_(container), tag_(std::move(tag)) {
    setObjectName(QStringLiteral("createTagSideSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto* header = new QHBoxLayout();
    title_ = new QLabel(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.2}));
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("createTagClose"));
    close_->setIconSize(20);
    close_->setThemeTinted(true);
    close_->setOnTap([this] { Route::closeRouteOf(this); });
    header->addWidget(close_);
    column->addLayout(header);

    name_ = new CommonTextField(this);
    name_->setObjectName(QStringLiteral("createTagName"));
    name_->setMaxLines(1);
    name_->setText(tag_ ? tag_->name.value_or(QString()) : QString());
    column->addWidget(name_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("createTagError"));
    error_->setWordWrap(true);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor::fromRgba(kTagFormRed));
    error_->setPalette(red);
    error_->hide();
    column->addWidget(error_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    cancel_ = new CommonOutlinedButton(QString(), this);
    cancel_->setObjectName(QStringLiteral("createTagCancel"));
    cancel_->setBorderColor(QColor::fromRgba(kTagFormRed));
    cancel_->setButtonHeight(45);
    cancel_->setOnPressed([this] { Route::closeRouteOf(this); });
    buttons->addWidget(cancel_, 1);
    save_ = new CommonButton(QString(), this);
    save_->setObjectName(QStringLiteral("createTagSave"));
    save_->setButtonHeight(45);
    buttons->addWidget(save_, 1);
    column->addLayout(buttons);

    // The field was filled before the handler below is connected, so the first value is worked out
    // here; in edit mode Save can then be active from the start.
    hasName_ = !name_->text().trimmed().isEmpty();
    connect(name_, &CommonTextField::changed, this, [this](const QString& text) {
        const bool hasName = !text.trimmed().isEmpty();
        // Only a flip between empty and not empty matters. Typing "W" refreshes once, going on to
        // "Wo" does nothing, and a field with spaces alone still counts as empty.
        if (hasName != hasName_) {
            hasName_ = hasName;
            refresh();
        }
    });
    // Held as a member so that the subscription lasts as long as the sheet; the provider is
    // autoDispose and needs a watcher to stay alive. The QPointer turns a late notification into a
    // no-op once the sheet is gone.
    form_ = std::make_shared<ProviderSubscription>(container_.listen(
        tagFormProvider, [self = QPointer<CreateTagSideSheet>(this)](const TagFormState&) {
            if (self) {
                self->refresh();
            }
        }));
    retranslate();
    refresh();
}

CreateTagSideSheet::~CreateTagSideSheet() = default;

void CreateTagSideSheet::refresh() {
    const TagFormState& form = container_.read(tagFormProvider).state();
    save_->setIsLoading(form.isLoading);
    // Taking the handler away while a save runs keeps a second press from sending the same tag
    // twice.
    if (hasName_ && !form.isLoading) {
        save_->setOnPressed([this] {
            // A QCoro task starts at once and runs on after its Task object is destroyed, so
            // dropping it does not cancel the save.
            QCoro::Task<void> saving = save();
            Q_UNUSED(saving);
        });
    } else {
        save_->clearOnPressed();
    }
    // An empty message counts as no error, and the label is hidden so that it takes no room in the
    // column.
    const bool showError = form.error && !form.error->isEmpty();
    error_->setText(showError ? AppLocalizationsExt::resolve_api_error(
                                    AppLocalizations::orEnglish(this), *form.error)
                              : QString());
    error_->setVisible(showError);
}

QCoro::Task<void> CreateTagSideSheet::save() {
    const QString name = name_->text().trimmed();
    // Checked again because save() is public and can be called without going through the button.
    if (name.isEmpty()) {
        co_return;
    }
    // The sheet can be closed and deleted while the request runs. After each await below, members
    // must not be touched; only `self` and locals may be used.
    const QPointer<CreateTagSideSheet> self(this);
    TagFormNotifier& form = container_.read(tagFormProvider);
    if (!tag_) {
        QCoro::Task<std::optional<Tag>> creating = form.createTag(name);
        const std::optional<Tag> created = co_await creating;
        // On failure nothing closes: the notifier has already put the message in its state, and
        // refresh() shows it through the subscription.
        if (created && self) {
            Route::closeRouteOf(self, QVariant::fromValue(*created));
        }
        co_return;
    }
    // The renamed copy, not the reply: the reply may lack the creator and date.
    const Tag renamed = tag_->copyWith(name);
    QCoro::Task<bool> renaming = form.updateTag(tag_->id.value_or(QString()), name);
    // `renamed` has to exist before this await, since tag_ goes away with the sheet.
    const bool saved = co_await renaming;
    if (saved && self) {
        Route::closeRouteOf(self, QVariant::fromValue(renamed));
    }
}

void CreateTagSideSheet::changeEvent(QEvent* event) {
    // The texts are set by hand, so a language switch has to set them again; the typed name is
    // left as it is.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void CreateTagSideSheet::retranslate() {
    // The form reads the same in both languages.
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    title_->setText(tag_ ? texts.nt_tag_form_edit() : texts.nt_tag_form_create());
    name_->setHintText(texts.nt_tag_form_name());
    cancel_->setText(texts.nt_tag_form_cancel());
    save_->setText(tag_ ? texts.nt_tag_form_update() : texts.nt_tag_form_save());
}

QCoro::Task<void> CreateTagSideSheet::show(QWidget* context, ProviderContainer& container,
                                           std::optional<Tag> tag) {
    auto* sheet = new CreateTagSideSheet(container, std::move(tag));
    // The closing value is dropped, as the notifier itself invalidates the tag list after a
    // successful save.
    QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, kDesktopWidth);
    co_await showing;
}

QCoro::Task<std::optional<Tag>> CreateTagSideSheet::showMobile(QWidget* context,
                                                               ProviderContainer& container,
                                                               std::optional<Tag> tag) {
    // The builder keeps its own copy of the tag but only a reference to the container, which must
    // therefore outlive the sheet.
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        context,
        [&container, tag](QWidget*) {
            auto* sheet = new CreateTagSideSheet(container, tag);
            sheet->setFixedHeight(kMobileFormHeight);
            return sheet;
        },
        ModalSheetOptions{.isScrollControlled = true, .topCornerRadius = 16});
    const QVariant value = co_await showing;
    // Cancel and the cross close the route without a value, which reads as nothing here; only a
    // successful save passes a tag.
    co_return sheetResult<Tag>(value);
}
