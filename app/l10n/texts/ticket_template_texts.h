#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ticket_template, one member per key of l10n/keys/ticket_template.inc:
// AppLocalizations::of(this)->ticketTemplateTexts().key().
class TicketTemplateTexts : public TextGroup {
public:
#define APP_TEXT_KEYS "l10n/keys/ticket_template.inc"
#include "l10n/text_group_members.inc"

private:
    friend struct AppTextGroups;
    explicit TicketTemplateTexts(const QString* texts) : TextGroup(texts) {
    }
};
