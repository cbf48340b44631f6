#pragma once

#include "l10n/text_group.h"

// The labels of app/features/business_infra, one member per key of l10n/keys/business_infra.inc:
// AppLocalizations::of(this)->businessInfraTexts().key().
class BusinessInfraTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/business_infra.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit BusinessInfraTexts(const QString* texts) : TextGroup(texts) {
    }
};
