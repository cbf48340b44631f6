/*
 * Builds the display texts for a row of the template list from its stored values and the localized
 * texts passed in; nothing is cached, so each call reflects the texts it is given.
 */
#include "features/ticket_template/domain/entities/ticket_template.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "utils/format/util_date_time_parser.h"

QString TicketTemplate::localizedAudienceLabel(const AppLocalizations& texts) const {
    if (audiences.isEmpty()) {
        return texts.ticketTemplateTexts().ticket_template_all_audiences();
    }
    QStringList labels;
    for (const TicketTemplateAudience audience : audiences) {
        labels.append(TicketTemplateAudienceDisplay::localizedTitle(audience, texts));
    }
    return labels.join(QStringLiteral(", "));
}

QString TicketTemplate::localizedKindLabel(const AppLocalizations& texts) const {
    // Checked first, so a system template's own kind does not show in its label.
    if (systemTemplate) {
        return texts.ticketTemplateTexts().ticket_template_default_kind();
    }
    return TicketTemplateKindDisplay::localizedTitle(kind, texts);
}

QString TicketTemplate::formattedCreatedAt() const {
    if (!createdAt) {
        return QStringLiteral("—");
    }
    return UtilDateTimeParser::formatDateWithAmPm(*createdAt);
}
