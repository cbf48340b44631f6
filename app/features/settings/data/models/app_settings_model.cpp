/*
 * Turns a settings reply into the AppSettings entity in two steps. fromResponse unwraps the body
 * to an array of rows and fromRows sorts them into the text map and the list map; toEntity then
 * picks out the known keys. Malformed input is dropped on the way instead of reported, so a caller
 * can't tell a bad body from one without settings.
 */
#include "features/settings/data/models/app_settings_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keeps a missing key (nullopt) apart from a key saved with an empty text.
std::optional<QString> settingTextOf(const QMap<QString, QString>& values, const char* key) {
    const auto found = values.constFind(QString::fromLatin1(key));
    if (found == values.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace

QJsonValue AppSettingsModel::decode(const QJsonValue& value) {
    if (!value.isString()) {
        return value;
    }
    const QString text = value.toString();
    if (text.isEmpty()) {
        return QJsonValue::Null;
    }
    QJsonParseError error{};
    // Wrapped so that scalars ("12", "true") decode too.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    // The size check rejects text that is only valid because of the added brackets: "12" becomes
    // [12] and gives 12, but "1,2" becomes [1,2] and gives null.
    if (error.error != QJsonParseError::NoError || !document.isArray() ||
        document.array().size() != 1) {
        return QJsonValue::Null;
    }
    return document.array().first();
}

QStringList AppSettingsModel::asStringList(const QJsonArray& values) {
    QStringList texts;
    for (const QJsonValue& value : values) {
        if (value.isString()) {
            texts << value.toString();
        }
    }
    return texts;
}

AppSettingsModel AppSettingsModel::fromRows(const QJsonArray& rows) {
    AppSettingsModel model;
    for (const QJsonValue& item : rows) {
        if (!item.isObject()) {
            continue;
        }
        const QJsonObject row = item.toObject();
        const QJsonValue key = row.value(QStringLiteral("key"));
        if (!key.isString() || key.toString().isEmpty()) {
            continue;
        }
        // A row without a source reads as "" here and is kept.
        if (row.value(QStringLiteral("source")).toString() == QLatin1String("default")) {
            continue;
        }
        const QJsonValue value = row.value(QStringLiteral("value"));
        // Decoding only serves to find lists. The text "[\"a\"]" goes to listValues, while "dark"
        // decodes to null and "12" to a number, so both are stored below as their original text. A
        // bare number, boolean or null is stored in neither map.
        const QJsonValue decoded = value.isString() ? decode(value) : value;
        const QString name = key.toString();
        if (decoded.isArray()) {
            model.listValues.insert(name, asStringList(decoded.toArray()));
        } else if (value.isString()) {
            model.stringValues.insert(name, value.toString());
        }
    }
    return model;
}

AppSettingsModel AppSettingsModel::fromResponse(const QJsonValue& body) {
    QJsonValue rows = decode(body);
    if (rows.isObject()) {
        rows = rows.toObject().value(QStringLiteral("data"));
    }
    if (!rows.isArray()) {
        return {};
    }
    return fromRows(rows.toArray());
}

AppSettings AppSettingsModel::toEntity() const {
    AppSettings settings;
    settings.theme = settingTextOf(stringValues, "theme");
    settings.conversationSorting = settingTextOf(stringValues, "conversation_sorting");
    settings.language = settingTextOf(stringValues, "language");
    settings.fontSize = settingTextOf(stringValues, "font_size");
    const auto autoDownload = listValues.constFind(QStringLiteral("auto_download"));
    // An empty list still counts as chosen; only a missing key leaves the field unset.
    if (autoDownload != listValues.constEnd()) {
        settings.autoDownload = *autoDownload;
    }
    return settings;
}
