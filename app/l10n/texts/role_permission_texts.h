#pragma once

#include "l10n/text_group.h"

// The labels of app/features/role_permission, one member per key of l10n/keys/role_permission.inc:
// AppLocalizations::of(this)->rolePermissionTexts().key().
class RolePermissionTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/role_permission.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit RolePermissionTexts(const QString* texts) : TextGroup(texts) {
    }
};
