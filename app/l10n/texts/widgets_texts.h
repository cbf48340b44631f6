#pragma once

#include "l10n/text_group.h"

// The labels of the shared widgets (app/common_widget), one member per key of
// l10n/keys/widgets.inc: AppLocalizations::of(this)->widgetTexts().key().
class WidgetTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/widgets.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit WidgetTexts(const QString* texts) : TextGroup(texts) {
    }
};
