#pragma once

#include "l10n/text_group.h"

// The labels of app/features/expense_approver, one member per key of
// l10n/keys/expense_approver.inc: AppLocalizations::of(this)->expenseApproverTexts().key().
class ExpenseApproverTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/expense_approver.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ExpenseApproverTexts(const QString* texts) : TextGroup(texts) {
    }
};
