#pragma once

#include "l10n/text_group.h"

// The labels of app/features/request_ticket, one member per key of
// l10n/keys/request_ticket.inc: AppLocalizations::of(this)->requestTicketTexts().key().
class RequestTicketTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/request_ticket.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit RequestTicketTexts(const QString* texts) : TextGroup(texts) {
    }
};
