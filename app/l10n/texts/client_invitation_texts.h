#pragma once

#include "l10n/text_group.h"

// The labels of app/features/client_invitation, one member per key of
// l10n/keys/client_invitation.inc: AppLocalizations::of(this)->clientInvitationTexts().key().
class ClientInvitationTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/client_invitation.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit ClientInvitationTexts(const QString* texts) : TextGroup(texts) {
    }
};
