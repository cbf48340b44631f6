/*
 * Gives memory types, audience modes and audience roles their wire texts, and reads roles back
 * from text. Types and modes are mapped by branches, roles by one table that serves both
 * directions.
 */
#include "features/conversation/domain/entities/core_memory_enums.h"

#include <array>

QString coreMemoryTypeWire(CoreMemoryType type) {
    return type == CoreMemoryType::announcement ? QStringLiteral("announcement")
                                                : QStringLiteral("memory");
}

QString coreMemoryAudienceModeWire(CoreMemoryAudienceMode mode) {
    switch (mode) {
    case CoreMemoryAudienceMode::selectedRoles:
        return QStringLiteral("selected_roles");
    case CoreMemoryAudienceMode::selectedUsers:
        return QStringLiteral("selected_users");
    case CoreMemoryAudienceMode::selectedDepartments:
        return QStringLiteral("selected_departments");
    // Shares the final return with any value outside the enum, so both give "all".
    case CoreMemoryAudienceMode::all:
        break;
    }
    return QStringLiteral("all");
}

namespace {

// Roles and texts must each stay unique, since the first matching row wins in either direction.
constexpr std::array<std::pair<CoreMemoryAudienceRole, const char*>, 5> kCoreMemoryAudienceRoleWire{
    {
        {CoreMemoryAudienceRole::owner, "owner"},
        {CoreMemoryAudienceRole::bod, "bod"},
        {CoreMemoryAudienceRole::management, "management"},
        {CoreMemoryAudienceRole::supervisor, "supervisor"},
        {CoreMemoryAudienceRole::staff, "staff"},
    }};

} // namespace

QString coreMemoryAudienceRoleWire(CoreMemoryAudienceRole role) {
    for (const auto& [value, text] : kCoreMemoryAudienceRoleWire) {
        if (value == role) {
            return QLatin1String(text);
        }
    }
    // Every role has a row above, so the loop ends without a match only for a value outside the
    // enum.
    return QStringLiteral("staff");
}

// An empty text matches no row and gives nothing, so the caller decides how to treat it.
std::optional<CoreMemoryAudienceRole> coreMemoryAudienceRoleFromApi(const QString& text) {
    for (const auto& [value, wire] : kCoreMemoryAudienceRoleWire) {
        if (text == QLatin1String(wire)) {
            return value;
        }
    }
    return std::nullopt;
}
