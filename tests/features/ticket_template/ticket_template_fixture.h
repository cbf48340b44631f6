#pragma once

#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON of tests/fixtures/ticket_template/<name>; fails the test when it cannot be read.
QJsonValue templateFixture(const QString& name);

// Form fields as a JSON list of [key, value] pairs, the recorded fixtures' shape.
QJsonArray formFieldsJson(const TicketTemplateFormFields& fields);

// Builders that keep the tables short.
TicketTemplateAttribute templateAttribute(TicketTemplateAttributeKind kind, const QString& label,
                                          const QStringList& entries = {},
                                          const QString& placeholder = {});
TicketTemplateStepReason reason(const QString& label, bool purchase = false);
TicketTemplateApprovalStep approvalStep(const QString& id, const QStringList& memberIds = {});

// A request form that uses every part of the save form: fields of all four kinds with
// blank entries, steps with members, positions, reasons, a purchase request and its expense
// step, step fields and task assignments.
SaveTicketTemplateRequest richSaveRequest();
