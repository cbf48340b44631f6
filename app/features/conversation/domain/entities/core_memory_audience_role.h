#pragma once

#include <QString>

#include <optional>

enum class CoreMemoryAudienceRole { owner, bod, management, supervisor, staff };

// "owner", "bod", "management", "supervisor", "staff".
QString coreMemoryAudienceRoleWire(CoreMemoryAudienceRole role);
// Exact match of a wire text; nothing for any other.
std::optional<CoreMemoryAudienceRole> coreMemoryAudienceRoleFromApi(const QString& text);
