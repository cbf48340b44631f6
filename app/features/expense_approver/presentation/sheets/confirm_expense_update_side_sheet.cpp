/*
 * Asks in a side sheet whether a change should reach tickets in progress. The choice lives in an
 * auto-disposed provider: pressing a row sets it, a listener marks the rows, and the confirm
 * button reads it. The answer leaves through the navigator as a string key, which
 * showConfirmExpenseUpdateSideSheet() turns back into an ApplyToPending.
 */
#include "features/expense_approver/presentation/sheets/confirm_expense_update_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/expense_approver/presentation/widgets/expense_approver_controls.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/expense_approver_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

const NotifierProvider<ExpenseAppliesToInProgressNotifier>
    expenseAppliesToInProgressProvider({.name = "expenseAppliesToInProgress", .autoDispose = true});

ConfirmExpenseUpdateSideSheet::ConfirmExpenseUpdateSideSheet(ProviderContainer& container,
                                                             QWidget* parent)
    : QWidget(parent), container_(container) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    // The callback does nothing; the held subscription keeps the auto-disposed provider alive as
    // long as the sheet, so the choice is not lost between a press and the confirm.
    choiceSub_ = container_.listen(expenseAppliesToInProgressProvider, [] {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    header_ = new ExpenseSheetHeader(
        texts.expenseApproverTexts().expense_approver_confirm_update(),
        [this] { close(std::nullopt); }, this);
    column->addWidget(header_);
    const bool applies = container_.read(expenseAppliesToInProgressProvider).state();
    // The order matters: the listener below takes options_[0] as the `true` row and options_[1] as
    // the `false` one.
    for (const bool choice : {true, false}) {
        auto* option = new ExpenseImpactOption(
            choice ? texts.expenseApproverTexts().expense_approver_applies_to_in_progress()
                   : texts.expenseApproverTexts().expense_approver_not_applies_to_in_progress(),
            applies == choice,
            [this, choice] { container_.read(expenseAppliesToInProgressProvider).set(choice); }, 6,
            0xFFF5F6FF, this);
        options_.append(option);
        column->addWidget(option);
    }
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    cancel_ = new CommonOutlinedButton(texts.cancel(), this);
    cancel_->setButtonWidth(120);
    cancel_->setButtonHeight(44);
    cancel_->setOnPressed([this] { close(std::nullopt); });
    buttons->addWidget(cancel_);
    confirm_ = new CommonButton(texts.confirm(), this);
    confirm_->setButtonWidth(120);
    confirm_->setButtonHeight(44);
    confirm_->setOnPressed([this] {
        // The provider is read at the press, not captured earlier, so the latest choice is the one
        // sent.
        close(container_.read(expenseAppliesToInProgressProvider).state()
                  ? ApplyToPending::recompute
                  : ApplyToPending::keep);
    });
    buttons->addWidget(confirm_);
    column->addLayout(buttons);

    // Both rows are set on each change, so exactly one stays marked: a `false` choice unmarks
    // options_[0] and marks options_[1].
    container_.listen(expenseAppliesToInProgressProvider, this, [this](const bool& chosen) {
        options_[0]->setSelected(chosen);
        options_[1]->setSelected(!chosen);
    });
}

// No answer pops an invalid QVariant, which the caller reads as none. Without a navigator above
// the sheet nothing happens.
void ConfirmExpenseUpdateSideSheet::close(std::optional<ApplyToPending> answer) {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(answer ? QVariant(expense_enums::key(*answer)) : QVariant());
    }
}

QCoro::Task<std::optional<ApplyToPending>>
showConfirmExpenseUpdateSideSheet(ProviderContainer& container, QWidget* context) {
    auto* sheet = new ConfirmExpenseUpdateSideSheet(container);
    const double width =
        ScreenSizeUtil::isDesktopSize(context) ? 520 : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    const QVariant result = co_await shown;
    // Cancel and the header's close button both end here without a key, so the caller can tell
    // them from `keep`, which is a real answer.
    const std::optional<QString> key = sheetResult<QString>(result);
    if (!key) {
        co_return std::nullopt;
    }
    co_return expense_enums::fromKey<ApplyToPending>(*key);
}
