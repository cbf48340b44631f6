#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/request_ticket/domain/entities/request_ticket_field.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One approval step of a ticket and, once decided, its decision.
struct WorkRequestApproval {
    QString id;
    int stepNo = 0;
    QString name;
    bool isSkipped = false;
    std::optional<QString> skipReason;
    QStringList approveOptions;
    QStringList rejectOptions;
    // The approve options that raise a purchase request.
    QStringList purchaseRequestOptions;
    QList<RequestTicketField> fields;
    std::optional<QString> approverName;
    std::optional<QString> approverProfile;
    // None while the step is undecided.
    std::optional<WorkRequestVerb> verb;
    std::optional<QString> optionLabel;
    std::optional<QString> remark;
    std::optional<QDateTime> actedAt;

    bool operator==(const WorkRequestApproval&) const = default;
};
