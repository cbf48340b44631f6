#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A person who may act on a step, as the approver preview lists them.
struct TicketTemplateCandidate {
    QString id;
    QString name;
    std::optional<QString> profile;
    std::optional<QString> position;
    QStringList departmentNames;

    bool operator==(const TicketTemplateCandidate&) const = default;
};

// One rung of the expense-approver ladder.
struct TicketTemplateExpenseTier {
    QString roleName;
    // The limit as the server sent it.
    QString amount;
    QList<TicketTemplateCandidate> candidates;

    bool operator==(const TicketTemplateExpenseTier&) const = default;
};

// The preview of one step's approvers.
struct TicketTemplateStepCandidates {
    int stepNo = 0;
    TicketTemplateApproverMode approverMode = TicketTemplateApproverMode::manual;
    QList<TicketTemplateCandidate> candidates;
    QList<TicketTemplateExpenseTier> tiers;

    bool operator==(const TicketTemplateStepCandidates&) const = default;
};
