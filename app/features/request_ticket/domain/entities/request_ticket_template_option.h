#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A template a ticket can be raised from, as the template picker and the ticket type choice
// list it.
struct RequestTicketTemplateOption {
    QString id;
    QString name;
    // "internal" or "support".
    QString kind;
    // The catalogue it was asked for in.
    RequestTicketCatalogue catalogue = RequestTicketCatalogue::internal;
    // The company that offers an external template.
    std::optional<QString> hostCompanyName;
    // Local time.
    std::optional<QDateTime> createdAt;
    bool hasExpenseStep = false;
    RequestTicketLayout layout = RequestTicketLayout::standard;

    // "—" without a creation time, else "dd MMM yyyy hh:mm a" in local time.
    QString formattedCreatedAt() const;
    bool isSupport() const { return kind == QLatin1String("support"); }

    bool operator==(const RequestTicketTemplateOption&) const = default;
};
