#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One usage-limit choice offered by the server; no value means unlimited.
struct QuotaOption {
    QString key;
    std::optional<qint64> value;

    static QuotaOption fromJson(const QJsonObject& json);
    bool operator==(const QuotaOption&) const = default;
};

namespace QuotaOptionListLookup {

// The value of the first option with that key; none for a missing key, an unknown key or
// an unlimited option (all are sent alike).
std::optional<qint64> quotaFor(const QList<QuotaOption>& options,
                               const std::optional<QString>& key);

} // namespace QuotaOptionListLookup
