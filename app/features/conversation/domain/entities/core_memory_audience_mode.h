/*
 * Names the four audience modes and declares their mapping to wire text.
 */
#pragma once

#include <QString>

enum class CoreMemoryAudienceMode { all, selectedRoles, selectedUsers, selectedDepartments };

// "all", "selected_roles", "selected_users", "selected_departments".
QString coreMemoryAudienceModeWire(CoreMemoryAudienceMode mode);
