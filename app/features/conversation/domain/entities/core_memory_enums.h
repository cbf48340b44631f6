#pragma once

#include <QString>

#include <optional>

// The core memory family's small enums with their wire texts.

enum class CoreMemoryType { memory, announcement };

// "memory", "announcement".
QString coreMemoryTypeWire(CoreMemoryType type);

enum class CoreMemoryAudienceMode { all, selectedRoles, selectedUsers, selectedDepartments };

// "all", "selected_roles", "selected_users", "selected_departments".
QString coreMemoryAudienceModeWire(CoreMemoryAudienceMode mode);

enum class CoreMemoryAudienceRole { owner, bod, management, supervisor, staff };

// "owner", "bod", "management", "supervisor", "staff".
QString coreMemoryAudienceRoleWire(CoreMemoryAudienceRole role);
// Exact match of a wire text; nothing for any other.
std::optional<CoreMemoryAudienceRole> coreMemoryAudienceRoleFromApi(const QString& text);
