#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class AppLocalizations;

// One row of the template list.
struct TicketTemplate {
    QString id;
    QString name;
    std::optional<QDateTime> createdAt;
    QList<TicketTemplateAudience> audiences;
    TicketTemplateKind kind = TicketTemplateKind::requestForm;
    // Provided by the system; it cannot be archived or restored.
    bool systemTemplate = false;

    // The audience labels joined with ", ", or "All" when there is none.
    QString localizedAudienceLabel(const AppLocalizations& texts) const;
    // "Default" for a system template, else the kind's label.
    QString localizedKindLabel(const AppLocalizations& texts) const;
    // "—" without a creation time, else "dd MMM yyyy hh:mm a".
    QString formattedCreatedAt() const;

    bool operator==(const TicketTemplate&) const = default;
};
