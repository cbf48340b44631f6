#pragma once

#include "l10n/text_group.h"

// The labels of app/features/company, one member per key of l10n/keys/company.inc:
// AppLocalizations::of(this)->companyTexts().key().
class CompanyTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/company.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit CompanyTexts(const QString* texts) : TextGroup(texts) {
    }
};
