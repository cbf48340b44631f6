/*
 * Edits a name and a word list in a side sheet and saves them through the shared form provider.
 * The sheet holds the input itself (the two fields and keys_), while the provider holds the
 * progress and the error of the save. Input changes and provider changes all end in refresh(),
 * which derives the chips, button states and error toast from both sources. onSubmit sends the
 * input and closes the sheet on success; a failure comes back through the provider and refresh().
 * The static functions hold the input rules and need no widget.
 */
#include "features/ai_mention/presentation/widgets/ai_mention_form_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/ai_mention/presentation/providers/ai_mention_form_notifier.h"
#include "features/ai_mention/presentation/widgets/ai_mention_chip_flow.h"
#include "features/ai_mention/presentation/widgets/ai_mention_sheet_frame.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ai_mention_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kAddActive = 0xFF1E88E5;
constexpr QRgb kAddIdle = 0xFFB0B3BD;

} // namespace

bool AiMentionFormSideSheet::hasChanges(const QString& name, const QStringList& keys,
                                        const std::optional<AiMention>& initial) {
    // A new keyword has nothing to compare with, so it counts as unchanged; canSubmit therefore
    // tests for a missing initial on its own.
    if (!initial) {
        return false;
    }
    // Order counts: the same words in another order are a change.
    return name.trimmed() != initial->name.trimmed() || keys != initial->relativeWords;
}

bool AiMentionFormSideSheet::canSubmit(const QString& name, const QStringList& keys,
                                       const std::optional<AiMention>& initial) {
    // With initial "Sales" and words a, b: the name " Sales " with a, b cannot be submitted, since
    // trimming leaves no difference, while "Sales" with b, a can. An empty word list blocks both
    // creating and updating.
    return !name.trimmed().isEmpty() && !keys.isEmpty() &&
           (!initial || hasChanges(name, keys, initial));
}

QStringList AiMentionFormSideSheet::addedKey(const QStringList& keys, const QString& word) {
    const QString trimmed = word.trimmed();
    // With "plan" in the list, " plan " changes nothing, while "Plan" is added as a second word.
    if (trimmed.isEmpty() || keys.contains(trimmed, Qt::CaseSensitive)) {
        return keys;
    }
    QStringList added = keys;
    added.append(trimmed);
    return added;
}

// keys_ is filled from the member initial_, not from the parameter, which has been moved from by
// then. This relies on initial_ being declared before keys_ in the class.
AiMentionFormSideSheet::AiMentionFormSideSheet(ProviderContainer& container,
                                               std::optional<AiMention> initial, QWidget* parent)
    : QWidget(parent), container_(container), initial_(std::move(initial)),
      keys_(initial_ ? initial_->relativeWords : QStringList()),
      nameField_(new CommonTextField(this)), keyField_(new CommonTextField(this)),
      addButton_(nullptr), chips_(new AiMentionChipFlow(this)), submit_(new CommonButton()) {
    setObjectName(QStringLiteral("aiMentionFormSheet"));
    const AiMentionTexts& texts = AppLocalizations::orEnglish(this).aiMentionTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* title = new QLabel(
        initial_ ? texts.ai_mention_edit_title() : texts.ai_mention_create_title(), this);
    title->setFont(AppTheme::font(theme, AppTextStyle{18, 600, 1.2}));
    column->addWidget(ai_mention_sheet::header(this, title));

    auto* nameLabel = new QLabel(texts.ai_mention_name(), this);
    nameLabel->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    column->addWidget(nameLabel);
    nameField_->setObjectName(QStringLiteral("aiMentionNameField"));
    nameField_->setHintText(texts.ai_mention_name());
    nameField_->setText(initial_ ? initial_->name : QString());
    column->addWidget(nameField_);

    auto* keyRow = new QHBoxLayout();
    keyRow->setSpacing(8);
    keyField_->setObjectName(QStringLiteral("aiMentionKeyField"));
    keyField_->setHintText(texts.ai_mention_add_keyword());
    keyField_->setTextInputAction(TextInputAction::done);
    keyRow->addWidget(keyField_, 1);
    addButton_ = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 18, 18, Qt::white),
        [this] { onAddKey(); }, this, 44);
    addButton_->setObjectName(QStringLiteral("aiMentionAddKey"));
    addButton_->setTooltip(texts.ai_mention_add_keyword());
    addButton_->setAccessibleName(texts.ai_mention_add_keyword());
    keyRow->addWidget(addButton_);
    column->addLayout(keyRow);
    column->addWidget(chips_);
    column->addStretch(1);

    submit_->setParent(this);
    submit_->setObjectName(QStringLiteral("aiMentionSubmit"));
    submit_->setText(initial_ ? texts.ai_mention_update() : texts.ai_mention_create());
    submit_->setButtonHeight(44);
    column->addWidget(submit_);

    // Connected after the name has been filled in, so setting the initial text does not call
    // refresh() while the sheet is half built.
    connect(nameField_, &CommonTextField::changed, this, [this] { refresh(); });
    connect(keyField_, &CommonTextField::changed, this, [this] { refresh(); });
    connect(keyField_, &CommonTextField::submitted, this, [this] { onAddKey(); });

    // The form state lives as long as this sheet.
    form_ = std::make_shared<ProviderSubscription>(container_.listen(
        aiMentionFormProvider,
        [self = QPointer<AiMentionFormSideSheet>(this)](const AiMentionFormState&) {
            // The listener holds a guarded pointer, so a notification that arrives after the sheet
            // is destroyed does nothing.
            if (self) {
                self->refresh();
            }
        }));
    // The first pass sets what the constructor left open: the chips of an edited keyword, the add
    // button's colour and whether submit can be pressed.
    refresh();
}

AiMentionFormSideSheet::~AiMentionFormSideSheet() = default;

// Reached from the plus button and from the key field's submit action. Blank input leaves the
// field as it is; a word already in the list clears the field but leaves the list unchanged.
void AiMentionFormSideSheet::onAddKey() {
    const QString word = keyField_->text().trimmed();
    if (word.isEmpty()) {
        return;
    }
    keys_ = addedKey(keys_, word);
    keyField_->setText(QString());
    refresh();
}

void AiMentionFormSideSheet::onRemoveKey(int index) {
    // The index is the chip's position when the chips were last built. The refresh after a removal
    // rebuilds them, so the remaining chips carry their new positions: removing 0 from a, b, c
    // leaves b at 0 and c at 1.
    if (index >= 0 && index < keys_.size()) {
        keys_.removeAt(index);
        refresh();
    }
}

void AiMentionFormSideSheet::refresh() {
    // refresh() also runs on changes in the text fields, so the chips are rebuilt only when the
    // words differ from those shown.
    if (chips_->words() != keys_) {
        QPointer<AiMentionFormSideSheet> self(this);
        chips_->setWords(keys_, [self](int index) {
            if (self) {
                self->onRemoveKey(index);
            }
        });
    }
    const bool hasKey = !keyField_->text().trimmed().isEmpty();
    // Only the colour follows the input; the button stays pressable, and onAddKey ignores blank
    // text.
    addButton_->setBgColor(QColor::fromRgba(hasKey ? kAddActive : kAddIdle));
    const AiMentionFormState& form = container_.read(aiMentionFormProvider).state();
    submit_->setIsLoading(form.isSubmitting);
    // The press handler is present only while a save is allowed and none is running, so a second
    // press during a save does not send the form again.
    if (!form.isSubmitting && canSubmit(nameField_->text(), keys_, initial_)) {
        submit_->setOnPressed([this] {
            QCoro::Task<void> submitting = onSubmit();
            Q_UNUSED(submitting);
        });
    } else {
        submit_->clearOnPressed();
    }
    if (form.error && form.error != lastError_) {
        // Remembered before clearError, which can notify the listener and enter refresh() again;
        // the same error is then not shown twice. Once the state has no error the memory is
        // emptied, so the next save that fails the same way gets its own toast.
        lastError_ = form.error;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *form.error));
        container_.read(aiMentionFormProvider).clearError();
    } else if (!form.error) {
        lastError_.reset();
    }
}

QCoro::Task<void> AiMentionFormSideSheet::onSubmit() {
    // The user can close the sheet while the save runs, so after the await members may be reached
    // only through this pointer.
    QPointer<AiMentionFormSideSheet> self(this);
    std::optional<QString> id;
    if (initial_) {
        // The id stays empty when creating; it is set only for an existing keyword.
        id = initial_->id;
    }
    QCoro::Task<bool> submitting =
        container_.read(aiMentionFormProvider)
            .submit(QStringList(keys_), id, nameField_->text().trimmed());
    const bool saved = co_await submitting;
    // On failure the sheet stays open with its input.
    if (saved && self) {
        ai_mention_sheet::close(self);
    }
}

QCoro::Task<void> AiMentionFormSideSheet::show(QWidget* context, ProviderContainer& container,
                                               std::optional<AiMention> initial) {
    auto* sheet = new AiMentionFormSideSheet(container, std::move(initial));
    QCoro::Task<void> shown = ai_mention_sheet::show(context, sheet);
    co_await shown;
}
