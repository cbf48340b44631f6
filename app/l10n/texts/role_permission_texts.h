#pragma once

#include "l10n/text_group.h"

// The labels of app/features/role_permission, one member per key of l10n/keys/role_permission.inc:
// AppLocalizations::of(this)->rolePermissionTexts().key().
class RolePermissionTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/role_permission.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit RolePermissionTexts(const QString* texts) : TextGroup(texts) {
    }
};
