#pragma once

#include "features/ticket_template/domain/entities/ticket_template_actor_spec.h"
#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// Flat multipart fields in the order written; bracketed keys nest and may repeat a prefix.
using TicketTemplateFormFields = QList<QPair<QString, QString>>;

// The body of a save; every save creates a new template.
struct SaveTicketTemplateRequest {
    static constexpr int maxCodeLength = 64;

    QString name;
    TicketTemplateKind kind = TicketTemplateKind::requestForm;
    bool isExternal = false;
    QList<TicketTemplateActorSpec> assignees;
    // Support templates only.
    std::optional<TicketTemplateAssigneeMode> assigneeMode;
    QList<TicketTemplateAttribute> attributes;
    QList<TicketTemplateApprovalStep> steps;

    TicketTemplateFormFields toFormFields() const;

    // Upper case, runs of anything but A-Z and 0-9 as one "_", no "_" at the ends,
    // "TEMPLATE" when nothing is left, at most 64 characters.
    static QString codeFromName(const QString& trimmedName);

    bool operator==(const SaveTicketTemplateRequest&) const = default;
};

// The body of an audience change.
struct UpdateTemplateAudiencesRequest {
    // Target ids per audience, in insertion order (a list keeps that order).
    QList<QPair<TicketTemplateAudience, QStringList>> audienceTargets;
    // Sent as they are, after the targets.
    QList<TicketTemplateAudienceRef> keptAudiences;

    TicketTemplateFormFields toFormFields() const;

    bool operator==(const UpdateTemplateAudiencesRequest&) const = default;
};
