/*
 * Formats a template's creation time for display, with a dash standing in when there is none.
 */
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"

#include "utils/format/util_date_time_parser.h"

QString RequestTicketTemplateOption::formattedCreatedAt() const {
    if (!createdAt) {
        return QStringLiteral("—");
    }
    return UtilDateTimeParser::formatDateWithAmPm(createdAt->toLocalTime());
}
