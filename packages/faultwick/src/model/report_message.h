#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace faultwick {

struct ReportMessage {
    QString formatted;
    // The message's template ("template" on the wire; a keyword in C++).
    std::optional<QString> messageTemplate;
    std::optional<QJsonValue> params;

    bool operator==(const ReportMessage& other) const = default;

    // Used only where a message object is wanted; an event carries `formatted` alone.
    QJsonObject toJson() const;
};

} // namespace faultwick
