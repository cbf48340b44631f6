#pragma once

#include "features/ask/domain/entities/ask_scan_type.h"

#include <QJsonObject>

namespace ask {

// A scan area as the server sent it: missing text is empty, an empty icon address is none.
struct AskScanTypeModel {
    QString value;
    QString label;
    std::optional<QString> url;

    static AskScanTypeModel fromJson(const QJsonObject& json);
    // The label falls back to the value.
    AskScanType toEntity() const;
    bool operator==(const AskScanTypeModel&) const = default;
};

} // namespace ask
