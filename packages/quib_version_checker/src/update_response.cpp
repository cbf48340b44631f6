/*
 * Turns an update manifest from JSON into optionals and back, member by member. Reading never
 * fails as a whole: a member that is missing, null or of another type leaves its field empty, and
 * the caller decides which ones it needs. Writing turns an empty field into null or omits the key;
 * both read back as empty, so toJson followed by fromJson gives an equal response.
 */
#include "update_response.h"

#include <QJsonValue>

namespace {

// A missing key gives an undefined value, which fails isString just as null or a number does. An
// empty text still counts as present.
std::optional<QString> textMember(const QJsonObject& json, QLatin1String key) {
    const QJsonValue value = json.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

UpdateResponse UpdateResponse::fromJson(const QJsonObject& json) {
    UpdateResponse response;
    response.productName = textMember(json, QLatin1String("product_name"));
    response.packageName = textMember(json, QLatin1String("package_name"));
    response.version = textMember(json, QLatin1String("version"));
    response.releaseDate = textMember(json, QLatin1String("release_date"));
    response.downloadLink = textMember(json, QLatin1String("download_link"));
    const QJsonValue force = json.value(QLatin1String("force"));
    // Only a JSON boolean sets the field; "true" or 1 leaves it empty rather than false.
    if (force.isBool()) {
        response.force = force.toBool();
    }
    const QJsonValue markets = json.value(QLatin1String("markets"));
    // An empty object gives a present but empty map, which differs from no map: toJson writes it
    // back as {}.
    if (markets.isObject()) {
        QMap<QString, bool> switches;
        const QJsonObject object = markets.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // "true", 1 and the like do not switch a store on.
            switches.insert(it.key(), it.value().isBool() && it.value().toBool());
        }
        response.markets = std::move(switches);
    }
    response.storeLink = textMember(json, QLatin1String("store_link"));
    return response;
}

QJsonObject UpdateResponse::toJson() const {
    QJsonObject json{
        {QStringLiteral("product_name"), textOrNull(productName)},
        {QStringLiteral("package_name"), textOrNull(packageName)},
        {QStringLiteral("version"), textOrNull(version)},
        {QStringLiteral("release_date"), textOrNull(releaseDate)},
        {QStringLiteral("download_link"), textOrNull(downloadLink)},
        {QStringLiteral("force"), force ? QJsonValue(*force) : QJsonValue(QJsonValue::Null)},
    };
    if (storeLink) {
        json.insert(QStringLiteral("store_link"), *storeLink);
    }
    if (markets) {
        QJsonObject switches;
        for (auto it = markets->cbegin(); it != markets->cend(); ++it) {
            switches.insert(it.key(), it.value());
        }
        json.insert(QStringLiteral("markets"), switches);
    }
    return json;
}
