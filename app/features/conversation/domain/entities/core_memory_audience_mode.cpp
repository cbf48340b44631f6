/*
 * Maps each audience mode to its wire text.
 */
#include "features/conversation/domain/entities/core_memory_audience_mode.h"

QString coreMemoryAudienceModeWire(CoreMemoryAudienceMode mode) {
    switch (mode) {
    case CoreMemoryAudienceMode::selectedRoles:
        return QStringLiteral("selected_roles");
    case CoreMemoryAudienceMode::selectedUsers:
        return QStringLiteral("selected_users");
    case CoreMemoryAudienceMode::selectedDepartments:
        return QStringLiteral("selected_departments");
    // Leaves the switch for the final return, which also answers a value outside the enum, so
    // every path returns a text.
    case CoreMemoryAudienceMode::all:
        break;
    }
    return QStringLiteral("all");
}
