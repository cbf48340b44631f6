#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"
#include "features/ticket_template/domain/entities/ticket_template_tab.h"

#include <QString>

#include <optional>

// Server filters of the template list; the caller trims the search text.
struct TicketTemplateQuery {
    std::optional<QString> search;
    std::optional<TicketTemplateKind> kind;
    std::optional<TicketTemplateAudience> audienceType;
    TicketTemplateTab tab = TicketTemplateTab::all;
};
