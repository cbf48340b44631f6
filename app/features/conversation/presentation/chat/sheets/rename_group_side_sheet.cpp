/*
 * Edits a group's name and learns the outcome from the shared group state, not from the call that
 * starts the rename. submit() hands the trimmed text to updateName(); state changes then reach
 * applyState(), which compares them with the last seen values to raise a toast, and closes the
 * sheet on success. Text changes and state changes both run refreshButton(), so the button follows
 * either source.
 */
#include "features/conversation/presentation/chat/sheets/rename_group_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/conversation/presentation/chat/providers/group_info_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

RenameGroupSideSheet::RenameGroupSideSheet(ProviderContainer& container, QString slug,
                                           QString currentName, QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)),
      currentName_(std::move(currentName)) {
    setObjectName(QStringLiteral("renameGroupSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header =
        new SideSheetBackHeader(texts.memberTexts().group_name_label(), {}, nullptr, this);
    header->setFixedHeight(56);
    column->addWidget(header);
    auto* body = new QWidget(this);
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(20, 20, 20, 20);
    form->setSpacing(8);
    auto* label = new QLabel(texts.memberTexts().group_name_label(), body);
    QFont labelFont = label->font();
    labelFont.setWeight(QFont::DemiBold);
    label->setFont(labelFont);
    form->addWidget(label);
    field_ = new CommonTextField(body);
    field_->setObjectName(QStringLiteral("renameGroupField"));
    field_->setHintText(texts.memberTexts().group_name_hint());
    field_->setText(currentName_);
    form->addWidget(field_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    update_ = new CommonButton(texts.update(), body);
    update_->setObjectName(QStringLiteral("renameGroupUpdate"));
    update_->setButtonWidth(120);
    update_->setButtonHeight(44);
    buttons->addWidget(update_);
    form->addLayout(buttons);
    form->addStretch(1);
    column->addWidget(body, 1);
    // Every change of the text, typed or set.
    connect(field_->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString&) { refreshButton(); });

    // The present values become the baseline before listening starts. Otherwise a success or error
    // left by an earlier rename would look new at the first state received, and would raise a
    // toast or close the sheet.
    const GroupInfoState& initial = container_.read(groupInfoProvider(slug_)).state();
    lastSuccess_ = initial.lastNameUpdateSuccess;
    lastError_ = initial.nameError;
    stateHold_ = container_.listen(groupInfoProvider(slug_),
                                   [this](const GroupInfoState& state) { applyState(state); });
    // The field was filled before textChanged was connected, so the button's first state has to be
    // set here.
    refreshButton();
}

RenameGroupSideSheet::~RenameGroupSideSheet() = default;

// With "Team" as the current name, " Team " and blank text are refused and "Team 2" is accepted.
// While a rename is running every text is refused.
bool RenameGroupSideSheet::acceptsName(const QString& text) const {
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed != currentName_ &&
           !container_.read(groupInfoProvider(slug_)).state().isUpdatingName;
}

// busy is passed separately although acceptsName() is false then too, so that a running rename can
// be told from an unusable text.
void RenameGroupSideSheet::refreshButton() {
    const bool busy = container_.read(groupInfoProvider(slug_)).state().isUpdatingName;
    bindSubmitButton(*update_, acceptsName(field_->text()), busy, [this] { return submit(); });
}

QCoro::Task<void> RenameGroupSideSheet::submit() {
    // The text is checked again because submit() is public and can be called without the button.
    const QString trimmed = field_->text().trimmed();
    if (trimmed.isEmpty() || trimmed == currentName_) {
        co_return;
    }
    // Nothing is read from the finished task; success and failure are reported through
    // applyState().
    QCoro::Task<void> renaming = container_.read(groupInfoProvider(slug_)).updateName(trimmed);
    co_await renaming;
}

void RenameGroupSideSheet::applyState(const GroupInfoState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The listener also runs for changes that have nothing to do with the name, so only
    // transitions count: success must go from false to true, and an error must be set and differ
    // from the last one. An error that stays "Taken" over several states raises one toast; cleared
    // and set again, it raises another.
    const bool succeeded = state.lastNameUpdateSuccess && !lastSuccess_;
    const bool failed = state.nameError && state.nameError != lastError_;
    // The baseline moves on before any toast or closing, so a state that arrives during those
    // calls is compared with this one.
    lastSuccess_ = state.lastNameUpdateSuccess;
    lastError_ = state.nameError;
    refreshButton();
    if (failed) {
        // The message as the server gave it.
        AppToast::show(texts.memberTexts().group_name_update_failed(),
                       {.isError = true, .subtitle = *state.nameError});
    }
    if (succeeded) {
        AppToast::show(texts.memberTexts().group_name_updated(), {.isSuccess = true});
        closeSheet();
    }
}

void RenameGroupSideSheet::closeSheet() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

QCoro::Task<void> RenameGroupSideSheet::show(QWidget* context, ProviderContainer& container,
                                             QString slug, QString currentName) {
    auto* sheet = new RenameGroupSideSheet(container, std::move(slug), std::move(currentName));
    // The sheet is 420 wide on desktop sizes and takes the full screen width on others.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? desktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    // The caller's task ends when the side sheet's task does; the value it yields is dropped.
    co_await shown;
}
