#pragma once

#include "features/request_ticket/domain/entities/request_ticket_answer.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The text parts of a ticket or task form, in the order they are sent.
using RequestTicketFormFields = QList<QPair<QString, QString>>;

// The answers of a form, keyed by field key.
using RequestTicketAnswers = QMap<QString, RequestTicketAnswer>;

// "fields[<key>]" for every answered field, in map order: the ticks joined by ", ", else the
// text as typed. An answer that gives an empty value is not sent, so the server keeps what it
// had.
void appendRequestTicketAnswerFields(RequestTicketFormFields& form,
                                     const RequestTicketAnswers& answers);
RequestTicketFormFields requestTicketAnswerFields(const RequestTicketAnswers& answers);

// "<name>[0]", "<name>[1]", … for each value in order.
void appendRequestTicketIndexedFields(RequestTicketFormFields& form, const QString& name,
                                      const QStringList& values);
