#pragma once

#include "l10n/text_group.h"

// The labels of app/features/organization_chart, one member per key of
// l10n/keys/organization_chart.inc: AppLocalizations::of(this)->organizationChartTexts().key().
class OrganizationChartTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/organization_chart.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit OrganizationChartTexts(const QString* texts) : TextGroup(texts) {
    }
};
