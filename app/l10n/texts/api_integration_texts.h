#pragma once

#include "l10n/text_group.h"

// The labels of app/features/api_integration, one member per key of
// l10n/keys/api_integration.inc: AppLocalizations::of(this)->apiIntegrationTexts().key().
class ApiIntegrationTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/api_integration.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ApiIntegrationTexts(const QString* texts) : TextGroup(texts) {
    }
};
