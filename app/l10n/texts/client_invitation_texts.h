#pragma once

#include "l10n/text_group.h"

// The labels of app/features/client_invitation, one member per key of
// l10n/keys/client_invitation.inc: AppLocalizations::of(this)->clientInvitationTexts().key().
class ClientInvitationTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/client_invitation.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit ClientInvitationTexts(const QString* texts) : TextGroup(texts) {
    }
};
