/*
 * Reads a company's id and name and keeps the whole object; an empty id stays unset, so callers
 * need one test.
 */
#include "core/socket/families/company_socket_port.h"

#include "core/socket/families/family_payload.h"

CompanyFrame CompanyFrame::fromJson(const QJsonObject& json) {
    CompanyFrame company;
    const QString id = jsonValueText(json.value(QLatin1String("id")));
    if (!id.isEmpty()) {
        company.id = id;
    }
    company.name = jsonValueText(json.value(QLatin1String("name")));
    company.data = json;
    return company;
}
