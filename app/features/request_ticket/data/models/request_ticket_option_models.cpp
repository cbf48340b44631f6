/*
 * Reads the choices offered while a ticket is being written: templates through a model class,
 * clients and departments through one shared function that needs just an id and a name.
 */
#include "features/request_ticket/data/models/request_ticket_option_models.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/domain/entities/work_request_date.h"

RequestTicketTemplateOption RequestTicketTemplateOptionModel::toEntity() const {
    using namespace json_fields;
    RequestTicketTemplateOption option;
    option.id = strictText(json_, QStringLiteral("id"), QString());
    option.name = strictText(json_, QStringLiteral("name"), QString());
    option.kind = strictText(json_, QStringLiteral("kind"), QString());
    // Comes from the caller, not from the JSON, so the model must be built with the catalogue that
    // was asked for.
    option.catalogue = catalogue_;
    option.hostCompanyName = strictText(json_, QStringLiteral("host_company_name"));
    option.createdAt = parseWorkRequestDate(json_.value(QStringLiteral("created_at")));
    option.hasExpenseStep = strictBool(json_, QStringLiteral("has_expense_step")).value_or(false);
    option.layout =
        RequestTicketLayoutApi::fromApiValue(strictText(json_, QStringLiteral("layout")));
    return option;
}

QList<RequestTicketOption> requestTicketOptionsFromJson(const QJsonArray& rows) {
    using namespace json_fields;
    QList<RequestTicketOption> options;
    for (const QJsonObject& row : objectElements(rows)) {
        const std::optional<QString> id = strictText(row, QStringLiteral("id"));
        const QString name = strictText(row, QStringLiteral("name"), QString());
        // Tested after both reads, so a row without an id still throws when its "name" is not a
        // text.
        if (!id || id->isEmpty()) {
            continue;
        }
        options.append({*id, name});
    }
    return options;
}
