#pragma once

#include "features/settings/domain/entities/app_settings.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

// The rows of a "/settings" reply as two maps: plain texts, and lists (a JSON list, or a text
// holding one; only its text items are kept). Rows without a text key, and the server's own
// defaults, are skipped; a later row of a key wins.
class AppSettingsModel {
public:
    QMap<QString, QString> stringValues;
    QMap<QString, QStringList> listValues;

    // The body as received (decoded JSON, or text holding JSON); the list of rows, or an
    // object whose `data` holds it. Anything else gives an empty model.
    static AppSettingsModel fromResponse(const QJsonValue& body);
    AppSettings toEntity() const;

    bool operator==(const AppSettingsModel&) const = default;

private:
    static AppSettingsModel fromRows(const QJsonArray& rows);
    // A text is JSON-decoded (null when empty or not JSON); other values pass unchanged.
    static QJsonValue decode(const QJsonValue& value);
    static QStringList asStringList(const QJsonArray& values);
};
