#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The user's saved server settings: text values, and list values such as "auto_download".
struct ServerSettings {
    QMap<QString, QString> texts;
    QMap<QString, QStringList> lists;

    bool operator==(const ServerSettings&) const = default;
};
