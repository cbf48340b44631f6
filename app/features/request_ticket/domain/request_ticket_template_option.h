#pragma once

#include <QString>

// Which templates a ticket may be raised from: the company's own or those shared with it.
enum class RequestTicketCatalogue { internal, external };

// A template a ticket can be raised from, as the ticket type choice lists it.
struct RequestTicketTemplateOption {
    QString id;
    QString name;

    bool operator==(const RequestTicketTemplateOption&) const = default;
};
