/*
 * Reads the sign-in reply into optionals, so a value the server left out stays distinct from one
 * sent as false or empty, and writes it back with the token masked. Because of the mask, the
 * written form cannot restore a session.
 */
#include "features/auth/domain/login_response.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

LoginResponse LoginResponse::fromJson(const QJsonObject& json) {
    LoginResponse reply;
    reply.token = json_fields::strictText(json, QStringLiteral("token"));
    if (const std::optional<QJsonObject> user =
            json_fields::strictObject(json, QStringLiteral("user"))) {
        reply.user = User::fromJson(*user);
    }
    reply.hasCompany = json_fields::strictBool(json, QStringLiteral("has_company"));
    reply.hasInvitation = json_fields::strictBool(json, QStringLiteral("has_invitation"));
    reply.hasExternalConversation =
        json_fields::strictBool(json, QStringLiteral("has_external_conversation"));
    const QJsonValue companies = json.value(QStringLiteral("companies"));
    // A missing list leaves the field unset, while an empty array gives an empty list. One bad
    // item throws and so rejects the whole reply.
    if (!json_fields::isMissing(companies)) {
        if (!companies.isArray()) {
            throw JsonShapeError("\"companies\" is not a list");
        }
        QList<Company> list;
        for (const QJsonValue& company : companies.toArray()) {
            if (!company.isObject()) {
                throw JsonShapeError("\"companies\" holds an item that is not an object");
            }
            list.append(Company::fromJson(company.toObject()));
        }
        reply.companies = list;
    }
    const QJsonValue current = json.value(QStringLiteral("current_company"));
    // Unlike the list above, this field is lenient: a value that is no object, an empty object or
    // one without an id leaves the current company unset instead of throwing.
    if (current.isObject() && !current.toObject().isEmpty() &&
        !json_fields::isMissing(current.toObject().value(QStringLiteral("id")))) {
        reply.currentCompany = Company::fromJson(current.toObject());
    }
    // The flag inside the user wins, even when it is false, because the test below asks whether a
    // value is held and not what it is. The top-level flag is read only when the user is absent or
    // lacks its own.
    reply.isTolvikConnected = reply.user ? reply.user->isTolvikConnected : std::nullopt;
    if (!reply.isTolvikConnected) {
        reply.isTolvikConnected =
            json_fields::strictBool(json, QStringLiteral("is_tolvik_connected"));
    }
    return reply;
}

QJsonObject LoginResponse::toJson() const {
    const auto flag = [](const std::optional<bool>& value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject json{
        {QStringLiteral("token"),
         token ? QJsonValue(QStringLiteral("***")) : QJsonValue(QJsonValue::Null)},
    };
    // An unset user, list or current company leaves its key out, whereas an unset flag or token is
    // written as null.
    if (user) {
        json.insert(QStringLiteral("user"), user->toJson());
    }
    json.insert(QStringLiteral("has_company"), flag(hasCompany));
    json.insert(QStringLiteral("has_invitation"), flag(hasInvitation));
    json.insert(QStringLiteral("has_external_conversation"), flag(hasExternalConversation));
    json.insert(QStringLiteral("is_tolvik_connected"), flag(isTolvikConnected));
    if (companies) {
        QJsonArray list;
        for (const Company& company : *companies) {
            list.append(company.toJson());
        }
        json.insert(QStringLiteral("companies"), list);
    }
    if (currentCompany) {
        json.insert(QStringLiteral("current_company"), currentCompany->toJson());
    }
    return json;
}
