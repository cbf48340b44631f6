#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QString>
#include <QStringList>

// A form field: of a template, of a decision step, or of a submitted ticket.
struct RequestTicketField {
    QString id;
    // The name under which the field's answer is sent.
    QString key;
    QString label;
    RequestTicketFieldType type = RequestTicketFieldType::text;
    bool isRequired = false;
    int sortOrder = 0;
    QStringList options;

    bool operator==(const RequestTicketField&) const = default;
};
