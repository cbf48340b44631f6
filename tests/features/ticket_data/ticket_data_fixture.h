#pragma once

#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

struct FakeHttpRequest;

// The JSON of tests/fixtures/request_ticket/data/<name>; fails the test when it cannot be read.
QJsonValue ticketDataFixture(const QString& name);

// Form fields as a JSON list of [name, value] pairs, the fixtures' shape.
QJsonArray formFieldsJson(const RequestTicketFormFields& fields);
// The text parts of a recorded multipart request, in the order they arrived.
QJsonArray sentPartsJson(const FakeHttpRequest& request);

// 09:30 on 30 December 2026 in Yangon (UTC+06:30): 03:00 UTC.
QDateTime dueInYangon();
