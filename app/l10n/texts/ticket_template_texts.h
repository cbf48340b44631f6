#pragma once

#include "l10n/text_group.h"

// The labels of app/features/ticket_template, one member per key of l10n/keys/ticket_template.inc:
// AppLocalizations::of(this)->ticketTemplateTexts().key().
class TicketTemplateTexts : public TextGroup {
public:
#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/ticket_template.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

private:
    friend struct AppTextGroups;
    explicit TicketTemplateTexts(const QString* texts) : TextGroup(texts) {
    }
};
