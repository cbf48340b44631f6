/*
 * Turns the JSON of client invitation replies into the domain types. Each fromJson reads one
 * object, and the larger readers call the smaller ones for nested lists: terms read translations,
 * translations read clauses, and a lookup reads company options. Absent keys fall back to empty or
 * default values, while list entries that are not objects or lack their identifying text are left
 * out. Deciding whether a sparse result is acceptable is left to the caller.
 */
#include "features/client_invitation/data/models/client_invitation_models.h"

#include "core/types/json_fields.h"
#include "utils/format/date_or_epoch.h"

namespace {

using json_fields::isMissing;
using json_fields::strictBool;
using json_fields::strictText;

// An absent or null list means no templates, and any other non-list throws. Within the list,
// entries that are not objects or have no id are passed over: [{"id":"t1"}, null, {}] gives just
// "t1".
QStringList invitationTemplateIds(const QJsonObject& json) {
    const QJsonValue value = json.value(QLatin1String("templates"));
    if (isMissing(value)) {
        return {};
    }
    if (!value.isArray()) {
        throw JsonShapeError("client invitation key \"templates\" is not a list");
    }
    QStringList ids;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject()) {
            continue;
        }
        const QString id =
            json_fields::looseText(item.toObject(), QLatin1String("id")).value_or(QString());
        if (!id.isEmpty()) {
            ids.append(id);
        }
    }
    return ids;
}

} // namespace

ClientInvitation ClientInvitationModel::fromJson(const QJsonObject& json) {
    ClientInvitation invitation;
    invitation.id = json_fields::looseText(json, QLatin1String("id")).value_or(QString());
    invitation.email = json_fields::strictText(json, QLatin1String("email"), {});
    // The first filled text wins, so an empty display_name with company_name "Acme" gives "Acme",
    // and with both empty the e-mail address is shown. All the candidates are read before the loop
    // starts, so a company_name of the wrong kind throws even when display_name is filled. The
    // name stays empty if nothing is filled.
    for (const QString& candidate :
         {json_fields::strictText(json, QLatin1String("display_name"), {}),
          json_fields::strictText(json, QLatin1String("company_name"), {}), invitation.email}) {
        if (!candidate.isEmpty()) {
            invitation.name = candidate;
            break;
        }
    }
    invitation.status =
        client_invitation_status_api::fromApi(strictText(json, QStringLiteral("status")));
    invitation.createdAt = dateOrEpoch(strictText(json, QStringLiteral("created_at")));
    if (const std::optional<QString> approved = strictText(json, QStringLiteral("approved_at"))) {
        invitation.approvedAt = json_fields::parseIsoDateTime(*approved);
    }
    invitation.templateAccess =
        client_template_access_api::fromApi(strictText(json, QStringLiteral("template_access")));
    invitation.templateIds = invitationTemplateIds(json);
    return invitation;
}

ClientCompanyOption ClientCompanyOptionModel::fromJson(const QJsonObject& json) {
    // The values fill the struct by position, so their order must follow its fields. A missing
    // already_linked counts as false, which makes the company appear in selectable().
    return {json_fields::looseText(json, QLatin1String("id")).value_or(QString()),
            json_fields::strictText(json, QLatin1String("name"), {}),
            strictBool(json, QStringLiteral("already_linked")).value_or(false)};
}

ClientCompanyLookup ClientCompanyLookupModel::fromJson(const QJsonObject& json) {
    ClientCompanyLookup lookup;
    lookup.isHostMember = strictBool(json, QStringLiteral("is_host_member")).value_or(false);
    for (const QJsonValue& item : json.value(QLatin1String("companies")).toArray()) {
        if (!item.isObject()) {
            continue;
        }
        ClientCompanyOption option = ClientCompanyOptionModel::fromJson(item.toObject());
        // Every company in the lookup has an id, since options without one are dropped here.
        if (!option.id.isEmpty()) {
            lookup.companies.append(std::move(option));
        }
    }
    return lookup;
}

ClientTermsClause ClientTermsClauseModel::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QLatin1String("heading"), {}),
            json_fields::strictText(json, QLatin1String("body"), {})};
}

ClientTermsTranslation ClientTermsTranslationModel::fromJson(const QJsonObject& json) {
    ClientTermsTranslation translation;
    translation.language = json_fields::strictText(json, QLatin1String("language"), {});
    translation.title = json_fields::strictText(json, QLatin1String("title"), {});
    for (const QJsonValue& item : json.value(QLatin1String("items")).toArray()) {
        if (!item.isObject()) {
            continue;
        }
        ClientTermsClause clause = ClientTermsClauseModel::fromJson(item.toObject());
        // A clause with only a heading or only a body is kept; one with neither is dropped.
        if (!clause.heading.isEmpty() || !clause.body.isEmpty()) {
            translation.clauses.append(std::move(clause));
        }
    }
    const QJsonValue agreement = json.value(QLatin1String("agreement"));
    if (agreement.isObject()) {
        translation.agreement =
            json_fields::strictText(agreement.toObject(), QLatin1String("text"), {});
    }
    return translation;
}

// The order of the rows is kept, and it matters: ClientTerms::resolve falls back to the first
// translation, and takes the earlier one if a language occurs twice.
ClientTerms ClientTermsModel::fromRows(const QJsonArray& rows) {
    ClientTerms terms;
    for (const QJsonValue& row : rows) {
        if (!row.isObject()) {
            continue;
        }
        ClientTermsTranslation translation = ClientTermsTranslationModel::fromJson(row.toObject());
        if (!translation.language.isEmpty()) {
            terms.translations.append(std::move(translation));
        }
    }
    return terms;
}
