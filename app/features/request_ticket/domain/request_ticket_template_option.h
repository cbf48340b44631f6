#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QString>

// A template a ticket can be raised from, as the ticket type choice lists it.
struct RequestTicketTemplateOption {
    QString id;
    QString name;

    bool operator==(const RequestTicketTemplateOption&) const = default;
};
