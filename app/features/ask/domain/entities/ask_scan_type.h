#pragma once

#include <QString>

#include <optional>

namespace ask {

// One data area a company assistant question can be limited to. "all" stands for every area.
struct AskScanType {
    static constexpr char allValue[] = "all";

    // Never empty: the key sent to the server.
    QString value;
    // What the user reads; the value when the server gave no label.
    QString label;
    // A small icon's address; none when the server gave none.
    std::optional<QString> url;

    bool isAll() const { return value == QLatin1String(allValue); }
    QString toString() const {
        return QStringLiteral("AskScanType(value: %1, label: %2)").arg(value, label);
    }
    bool operator==(const AskScanType&) const = default;
};

} // namespace ask
