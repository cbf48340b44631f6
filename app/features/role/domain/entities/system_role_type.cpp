/*
 * Reads a system role from JSON and decides, by ranking role keys in tiers, who may start a
 * personal chat with whom.
 */
#include "features/role/domain/entities/system_role_type.h"

#include "features/company/domain/json_fields.h"

SystemRoleType SystemRoleType::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("name"), QString()),
            json_fields::strictText(json, QStringLiteral("key"), QString())};
}

std::optional<int> SystemRoleType::rankOf(const std::optional<QString>& key) {
    static const struct {
        const char* key;
        int rank;
    } tiers[] = {{"owner", 0},      {"bod", 1},        {"management", 2}, {"supervisor", 3},
                 {"staff", 4},      {"contractor", 4}, {"entry", 5}};
    // An absent key becomes the empty text, which matches no tier and so has no rank.
    const QString lower = key.value_or(QString()).toLower();
    for (const auto& tier : tiers) {
        if (lower == QLatin1String(tier.key)) {
            return tier.rank;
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
    // The smaller rank is the higher role: owner (0) to staff (4) passes, staff to owner does not.
    // Staff and contractor share rank 4, so between them the same-tier rule below decides.
    if (*ownRank != *peerRank) {
        return *ownRank < *peerRank;
    }
    // Staff, contractors and entry may not open personal chats within their own tier.
    return *ownRank < 4;
}
