/*
 * Translates call numbers from the JSON of the API into entities, and drafts into the body of a
 * save. The two shapes differ: the greeting is read from inside "ivr" but written as
 * "greeting_sound" at the top level.
 */
#include "features/api_integration/data/models/call_number_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

QList<QJsonObject> callNumberObjects(const QJsonObject& json, const QString& key) {
    return json_fields::objectElements(json_fields::strictArray(json, key).value_or(QJsonArray()));
}

CallNumberRoute callNumberRouteOf(const QJsonObject& json) {
    using namespace json_fields;
    CallNumberRoute route;
    route.digit = textOf(json.value(QStringLiteral("digit")));
    route.announcementSound = strictText(json, QStringLiteral("announcement_sound"));
    for (const QJsonObject& member : callNumberObjects(json, QStringLiteral("members"))) {
        const QString id = strictText(member, QStringLiteral("user_id"), QString());
        // Drafts use the same route type, so an empty id kept here could go out in "user_ids" with
        // a later save.
        if (!id.isEmpty()) {
            route.userIds.append(id);
        }
    }
    return route;
}

} // namespace

CallNumberModel CallNumberModel::fromJson(const QJsonObject& json) {
    using namespace json_fields;
    CallNumberModel model;
    CallNumber& number = model.number;
    number.id = strictText(json, QStringLiteral("id"), QString());
    number.didNumber = textOf(json.value(QStringLiteral("did_number")));
    // Without an "ivr" object an empty one takes its place, and the number just has no greeting.
    const QJsonObject ivr = strictObject(json, QStringLiteral("ivr")).value_or(QJsonObject());
    number.greetingSound = strictText(ivr, QStringLiteral("greeting_sound"));
    for (const QJsonObject& route : callNumberObjects(json, QStringLiteral("routes"))) {
        number.routes.append(callNumberRouteOf(route));
    }
    number.lastError = strictText(json, QStringLiteral("last_error"));
    return model;
}

OrderedJsonObject CallNumberModel::draftToJson(const CallNumberDraft& draft) {
    QList<OrderedJsonObject> routes;
    for (const CallNumberRoute& route : draft.routes) {
        OrderedJsonObject entry;
        // Spaces around the digit are cut off: " 1 " is sent as "1".
        entry.insert(QStringLiteral("digit"), route.digit.trimmed());
        // A route without an announcement leaves the key out, whereas "greeting_sound" below is
        // written in every case, through orNull.
        if (route.announcementSound) {
            entry.insert(QStringLiteral("announcement_sound"), *route.announcementSound);
        }
        entry.insert(QStringLiteral("user_ids"), QJsonArray::fromStringList(route.userIds));
        routes.append(entry);
    }
    OrderedJsonObject json;
    json.insert(QStringLiteral("did_number"), draft.didNumber.trimmed());
    json.insert(QStringLiteral("greeting_sound"), json_fields::orNull(draft.greetingSound));
    json.insert(QStringLiteral("routes"), routes);
    return json;
}
