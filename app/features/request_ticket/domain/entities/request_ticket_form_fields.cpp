/*
 * Flattens form answers and string lists into the name and value pairs that the toFormFields()
 * methods of the ticket requests hand on. The append functions add to the end of the caller's list
 * and leave its earlier entries as they are.
 */
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"

#include <QStringList>

void appendRequestTicketAnswerFields(RequestTicketFormFields& form,
                                     const RequestTicketAnswers& answers) {
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        const RequestTicketAnswer& answer = it.value();
        // Ticks win over text: with "A" and "B" ticked the value is "A, B", even if text is set
        // too.
        const QString value = answer.ticked.isEmpty()
                                  ? answer.text
                                  : QStringList(answer.ticked.begin(), answer.ticked.end())
                                        .join(QStringLiteral(", "));
        // Text is not trimmed here, so an answer of spaces alone still counts as given.
        if (!value.isEmpty()) {
            form.append({QStringLiteral("fields[") + it.key() + QLatin1Char(']'), value});
        }
    }
}

RequestTicketFormFields requestTicketAnswerFields(const RequestTicketAnswers& answers) {
    RequestTicketFormFields form;
    appendRequestTicketAnswerFields(form, answers);
    return form;
}

void appendRequestTicketIndexedFields(RequestTicketFormFields& form, const QString& name,
                                      const QStringList& values) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        // An empty value is kept, so each index matches the position in the list.
        form.append({name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'), values[i]});
    }
}
