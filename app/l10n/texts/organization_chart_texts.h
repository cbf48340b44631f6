#pragma once

#include "l10n/text_group.h"

// The labels of app/features/organization_chart, one member per key of
// l10n/keys/organization_chart.inc: AppLocalizations::of(this)->organizationChartTexts().key().
class OrganizationChartTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/organization_chart.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit OrganizationChartTexts(const QString* texts) : TextGroup(texts) {
    }
};
