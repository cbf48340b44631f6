#pragma once

#include "l10n/text_group.h"

// The labels of app/features/member, one member per key of l10n/keys/member.inc:
// AppLocalizations::of(this)->memberTexts().key().
class MemberTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/member.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit MemberTexts(const QString* texts) : TextGroup(texts) {
    }
};
