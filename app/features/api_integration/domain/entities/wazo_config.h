#pragma once

#include "utils/common/ordered_json_object.h"

#include <QString>

#include <optional>

enum class WazoConfigStatus { active, disabled };

struct WazoConfigStatusApi {
    // Only the exact text "active" counts; anything else, none included, is disabled.
    static WazoConfigStatus fromApi(const std::optional<QString>& text);
};

// The company's PBX connection as the backend reports it.
struct WazoConfig {
    QString id;
    QString host;
    WazoConfigStatus status = WazoConfigStatus::disabled;
    std::optional<QString> lastError;

    bool isActive() const { return status == WazoConfigStatus::active; }
    bool operator==(const WazoConfig&) const = default;
};

// The body of the save call. The password passes through this request only.
struct WazoConfigRequest {
    QString host;
    QString adminUsername;
    QString adminPassword;
    QString tenantUuid;
    QString dialPrefix;

    // Every key, in the server's order; the password as typed (a PBX password may carry
    // blanks), the other values trimmed.
    OrderedJsonObject toJson() const;
};
