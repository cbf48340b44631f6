#pragma once

#include <QString>

// A project the task form of a ticket offers: one of the company's mention keywords.
struct RequestTicketProject {
    QString id;
    QString name;

    bool operator==(const RequestTicketProject&) const = default;
};
