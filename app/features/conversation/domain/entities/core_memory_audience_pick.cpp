/*
 * Translates between the audience a member picks and the mode, role and id fields of a request.
 * Outgoing, coreMemoryAudienceFieldsOf turns a pick into fields; incoming,
 * coreMemoryAudienceFromApi parses the stored mode and role texts and looks for a pick that stands
 * for them. Both directions read the same pick-to-role table, so a single-role pick survives the
 * round trip. A stored audience that no pick covers travels beside the pick instead of being lost.
 */
#include "features/conversation/domain/entities/core_memory_audience_pick.h"

#include <utility>

namespace {

// Searched by pick and by name, so both columns must stay unique; a pick without a row here would
// be named "all".
constexpr std::array<std::pair<CoreMemoryAudiencePick, const char*>, 7> kCoreMemoryPickNames{{
    {CoreMemoryAudiencePick::all, "all"},
    {CoreMemoryAudiencePick::onlyMe, "onlyMe"},
    {CoreMemoryAudiencePick::bod, "bod"},
    {CoreMemoryAudiencePick::management, "management"},
    {CoreMemoryAudiencePick::supervisor, "supervisor"},
    {CoreMemoryAudiencePick::department, "department"},
    {CoreMemoryAudiencePick::custom, "custom"},
}};

// The role a single-role pick sends, and the pick a single stored role opens as.
constexpr std::array<std::pair<CoreMemoryAudiencePick, CoreMemoryAudienceRole>, 4>
    kCoreMemoryPickRoles{{
        {CoreMemoryAudiencePick::onlyMe, CoreMemoryAudienceRole::owner},
        {CoreMemoryAudiencePick::bod, CoreMemoryAudienceRole::bod},
        {CoreMemoryAudiencePick::management, CoreMemoryAudienceRole::management},
        {CoreMemoryAudiencePick::supervisor, CoreMemoryAudienceRole::supervisor},
    }};

// staff has no row in the table, so it yields nothing and the caller has to keep the role itself.
std::optional<CoreMemoryAudiencePick> pickOfSingleRole(CoreMemoryAudienceRole role) {
    for (const auto& [pick, wanted] : kCoreMemoryPickRoles) {
        if (wanted == role) {
            return pick;
        }
    }
    return std::nullopt;
}

} // namespace

QString coreMemoryAudiencePickName(CoreMemoryAudiencePick pick) {
    for (const auto& [value, name] : kCoreMemoryPickNames) {
        if (value == pick) {
            return QLatin1String(name);
        }
    }
    return QStringLiteral("all");
}

std::optional<CoreMemoryAudiencePick> coreMemoryAudiencePickFromName(const QString& name) {
    for (const auto& [value, text] : kCoreMemoryPickNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

// Only the id list that belongs to the pick is copied: with department, userIds is ignored.
// supervisor gives mode selectedRoles with systemRoles [supervisor] and both id lists empty.
CoreMemoryAudienceFields coreMemoryAudienceFieldsOf(CoreMemoryAudiencePick pick,
                                                    const QStringList& userIds,
                                                    const QStringList& departmentIds) {
    CoreMemoryAudienceFields fields;
    switch (pick) {
    // The default-built fields already stand for this pick: mode all and empty lists.
    case CoreMemoryAudiencePick::all:
        break;
    case CoreMemoryAudiencePick::department:
        fields.mode = CoreMemoryAudienceMode::selectedDepartments;
        fields.departmentIds = departmentIds;
        break;
    case CoreMemoryAudiencePick::custom:
        fields.mode = CoreMemoryAudienceMode::selectedUsers;
        fields.userIds = userIds;
        break;
    case CoreMemoryAudiencePick::onlyMe:
    case CoreMemoryAudiencePick::bod:
    case CoreMemoryAudiencePick::management:
    case CoreMemoryAudiencePick::supervisor:
        fields.mode = CoreMemoryAudienceMode::selectedRoles;
        for (const auto& [value, role] : kCoreMemoryPickRoles) {
            if (value == pick) {
                fields.systemRoles = {role};
            }
        }
        break;
    }
    return fields;
}

// Compares with the texts coreMemoryAudienceModeWire produces, so reading and writing share one
// spelling; "all" is not tried because the fallback covers it.
CoreMemoryAudienceMode coreMemoryAudienceModeFromApi(const QString& text) {
    for (CoreMemoryAudienceMode mode :
         {CoreMemoryAudienceMode::selectedRoles, CoreMemoryAudienceMode::selectedUsers,
          CoreMemoryAudienceMode::selectedDepartments}) {
        if (text == coreMemoryAudienceModeWire(mode)) {
            return mode;
        }
    }
    return CoreMemoryAudienceMode::all;
}

// Keeps the order and any duplicates of the known texts: ["bod", "x", "staff"] gives [bod, staff].
QList<CoreMemoryAudienceRole> coreMemoryAudienceRolesFromApi(const QStringList& texts) {
    QList<CoreMemoryAudienceRole> roles;
    for (const QString& text : texts) {
        if (const std::optional<CoreMemoryAudienceRole> role =
                coreMemoryAudienceRoleFromApi(text)) {
            roles.append(*role);
        }
    }
    return roles;
}

CoreMemoryAudienceReading coreMemoryAudienceFromApi(const QString& mode,
                                                    const QStringList& systemRoles) {
    switch (coreMemoryAudienceModeFromApi(mode)) {
    case CoreMemoryAudienceMode::all:
        return {};
    case CoreMemoryAudienceMode::selectedUsers:
        return {CoreMemoryAudiencePick::custom, std::nullopt};
    case CoreMemoryAudienceMode::selectedDepartments:
        return {CoreMemoryAudiencePick::department, std::nullopt};
    case CoreMemoryAudienceMode::selectedRoles:
        break;
    }
    const QList<CoreMemoryAudienceRole> roles = coreMemoryAudienceRolesFromApi(systemRoles);
    // The count is taken after parsing: ["bod"] opens as bod, while [], ["staff"] and ["owner",
    // "bod"] fall through and keep their roles in the stored audience.
    if (roles.size() == 1) {
        if (const std::optional<CoreMemoryAudiencePick> pick = pickOfSingleRole(roles.first())) {
            return {*pick, std::nullopt};
        }
    }
    // Saving such an item as "all" would widen its audience to the whole company.
    return {CoreMemoryAudiencePick::all,
            CoreMemoryStoredAudience{CoreMemoryAudienceMode::selectedRoles, roles}};
}

// Drops the unrepresented part, so a result of all can mean everyone or an audience no pick
// covers; only the full reading tells the two apart.
CoreMemoryAudiencePick coreMemoryAudiencePickFromApi(const QString& mode,
                                                     const QStringList& systemRoles) {
    return coreMemoryAudienceFromApi(mode, systemRoles).pick;
}
