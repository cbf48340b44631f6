/*
 * Converts audience roles to and from their wire texts by scanning one table, so both directions
 * agree.
 */
#include "features/conversation/domain/entities/core_memory_audience_role.h"

#include <array>

namespace {

constexpr std::array<std::pair<CoreMemoryAudienceRole, const char*>, 5> kWire{{
    {CoreMemoryAudienceRole::owner, "owner"},
    {CoreMemoryAudienceRole::bod, "bod"},
    {CoreMemoryAudienceRole::management, "management"},
    {CoreMemoryAudienceRole::supervisor, "supervisor"},
    {CoreMemoryAudienceRole::staff, "staff"},
}};

} // namespace

QString coreMemoryAudienceRoleWire(CoreMemoryAudienceRole role) {
    for (const auto& [value, text] : kWire) {
        if (value == role) {
            return QLatin1String(text);
        }
    }
    // The five enum values all have a row, so this answers only a value outside the enum.
    return QStringLiteral("staff");
}

// The comparison is case-sensitive: "owner" matches, "Owner" gives nothing.
std::optional<CoreMemoryAudienceRole> coreMemoryAudienceRoleFromApi(const QString& text) {
    for (const auto& [value, wire] : kWire) {
        if (text == QLatin1String(wire)) {
            return value;
        }
    }
    return std::nullopt;
}
