#pragma once

#include "l10n/text_group.h"

// The labels of the shared widgets (app/common_widget), one member per key of
// l10n/keys/widgets.inc: AppLocalizations::of(this)->widgetTexts().key().
class WidgetTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/widgets.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit WidgetTexts(const QString* texts) : TextGroup(texts) {
    }
};
