/*
 * Names the library and its version; ReportEvent's constructor leaves its sdk member at these
 * defaults, so they reach the upload.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace faultwick {

struct SdkVersion {
    QString name = QStringLiteral("faultwick");
    QString version = QStringLiteral("0.0.64");

    bool operator==(const SdkVersion& other) const = default;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("version"), version}};
    }
};

} // namespace faultwick
