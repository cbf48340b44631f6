#pragma once

#include "l10n/text_group.h"

// The labels of app/features/expense_approver, one member per key of
// l10n/keys/expense_approver.inc: AppLocalizations::of(this)->expenseApproverTexts().key().
class ExpenseApproverTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/expense_approver.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ExpenseApproverTexts(const QString* texts) : TextGroup(texts) {
    }
};
