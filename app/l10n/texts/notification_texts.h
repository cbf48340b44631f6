#pragma once

#include "l10n/text_group.h"

// The labels of the notification list, its filter sheet and the invitation sheet, one
// member per key of l10n/keys/notification.inc:
// AppLocalizations::of(this)->notificationTexts().key().
class NotificationTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/notification.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit NotificationTexts(const QString* texts) : TextGroup(texts) {
    }
};
