#pragma once

#include "l10n/text_group.h"

// The labels of app/features/member, one member per key of l10n/keys/member.inc:
// AppLocalizations::of(this)->memberTexts().key().
class MemberTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/member.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit MemberTexts(const QString* texts) : TextGroup(texts) {
    }
};
