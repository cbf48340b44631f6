#pragma once

#include <QString>

// A client company or a department to choose on the ticket form.
struct RequestTicketOption {
    QString id;
    QString name;

    bool operator==(const RequestTicketOption&) const = default;
};
