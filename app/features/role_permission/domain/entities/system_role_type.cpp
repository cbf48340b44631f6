/*
 * Defines the built-in system role types, finds them by key, ranks them and decides from the ranks
 * who may open a personal chat. Two tables work side by side: builtIn() gives a type for a key,
 * and the level table in rankOf gives its number. canStartPersonalChat uses both, so a new type
 * needs an entry in each of them.
 */
#include "features/role_permission/domain/entities/system_role_type.h"

#include "core/types/json_fields.h"

SystemRoleType SystemRoleType::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("name"), QString()),
            json_fields::strictText(json, QStringLiteral("key"), QString())};
}

const SystemRoleType SystemRoleType::owner{QStringLiteral("Owner"), QStringLiteral("owner")};
const SystemRoleType SystemRoleType::bod{QStringLiteral("BOD"), QStringLiteral("bod")};
const SystemRoleType SystemRoleType::management{QStringLiteral("Management"),
                                                QStringLiteral("management")};
const SystemRoleType SystemRoleType::supervisor{QStringLiteral("Supervisor"),
                                                QStringLiteral("supervisor")};
const SystemRoleType SystemRoleType::staff{QStringLiteral("Staff"), QStringLiteral("staff")};
const SystemRoleType SystemRoleType::contractor{QStringLiteral("Contractor"),
                                                QStringLiteral("contractor")};
const SystemRoleType SystemRoleType::entry{QStringLiteral("Entry"), QStringLiteral("entry")};

const QList<SystemRoleType>& SystemRoleType::builtIn() {
    // The list copies the constants above on the first call and keeps the copies. That call must
    // come after they are initialised, so do not call this or fromKey from the static initialiser
    // of another source file.
    static const QList<SystemRoleType> types{owner, bod,        management, supervisor,
                                             staff, contractor, entry};
    return types;
}

std::optional<SystemRoleType> SystemRoleType::fromKey(const std::optional<QString>& key) {
    if (!key || key->isEmpty()) {
        return std::nullopt;
    }
    // Only the incoming key is lowered, so the keys of the built-in types must stay lower case:
    // "BOD" becomes "bod" and matches.
    const QString lower = key->toLower();
    for (const SystemRoleType& type : builtIn()) {
        if (type.key == lower) {
            return type;
        }
    }
    return std::nullopt;
}

std::optional<int> SystemRoleType::rankOf(const std::optional<QString>& key) {
    // Staff and contractor share level 4, so neither is above the other. The keys here must be
    // lower case too, since only the argument is lowered.
    static const struct {
        const char* key;
        int rank;
    } kSystemRoleLevels[] = {{"owner", 0}, {"bod", 1},        {"management", 2}, {"supervisor", 3},
                             {"staff", 4}, {"contractor", 4}, {"entry", 5}};
    if (!key || key->isEmpty()) {
        return std::nullopt;
    }
    const QString lower = key->toLower();
    for (const auto& level : kSystemRoleLevels) {
        if (lower == QLatin1String(level.key)) {
            return level.rank;
        }
    }
    return std::nullopt;
}

bool SystemRoleType::canStartPersonalChat(const std::optional<QString>& own,
                                          const std::optional<QString>& peer) {
    const std::optional<int> ownRank = rankOf(own);
    const std::optional<int> peerRank = rankOf(peer);
    if (!ownRank || !peerRank) {
        return false;
    }
    // A smaller rank is higher: a supervisor (3) may write to staff (4), but staff may not start a
    // chat with a supervisor. Staff to entry is 4 < 5 and is allowed.
    if (*ownRank != *peerRank) {
        return *ownRank < *peerRank;
    }
    // Within one level only supervisors and above may open personal chats.
    const std::optional<SystemRoleType> type = fromKey(own);
    // The rank alone is not used here, but the type of `own`: staff to contractor is 4 against 4
    // and ends false, bod to bod ends true. An empty `type` equals none of the four and also gives
    // false.
    return type == owner || type == bod || type == management || type == supervisor;
}

QString SystemRoleType::toString() const {
    return QStringLiteral("SystemType(name: %1, key: %2)").arg(name, key);
}
