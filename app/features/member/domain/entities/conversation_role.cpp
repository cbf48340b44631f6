/*
 * Maps conversation roles to their wire keys and labels through one constant table. Going from
 * role to text indexes the table directly, while going from text to role scans it, and labelFor
 * joins the two for text straight from the server.
 */
#include "features/member/domain/entities/conversation_role.h"

#include <array>

namespace {
struct ConversationRoleRow {
    ConversationRole::Value role;
    const char* key;
    const char* label;
};
// Rows must stand in the order of the Value enum, because key() and label() use the role as the
// index. Keys must be lower-case, since fromKey lowers its input before comparing.
constexpr std::array<ConversationRoleRow, 4> kConversationRoleRows{{
    {ConversationRole::owner, "owner", "Owner"},
    {ConversationRole::admin, "admin", "Admin"},
    {ConversationRole::observer, "observer", "Observer"},
    {ConversationRole::participant, "participant", "Participant"},
}};
} // namespace

QString ConversationRole::key(Value role) {
    return QString::fromLatin1(kConversationRoleRows[role].key);
}

QString ConversationRole::label(Value role) {
    return QString::fromLatin1(kConversationRoleRows[role].label);
}

std::optional<ConversationRole::Value>
ConversationRole::fromKey(const std::optional<QString>& key) {
    if (!key) {
        return std::nullopt;
    }
    const QString lower = key->toLower();
    for (const ConversationRoleRow& row : kConversationRoleRows) {
        if (lower == QLatin1String(row.key)) {
            return row.role;
        }
    }
    return std::nullopt;
}

QString ConversationRole::labelFor(const QString& key) {
    if (const std::optional<Value> role = fromKey(key)) {
        return label(*role);
    }
    if (key.isEmpty()) {
        return key;
    }
    // An unknown "moderator" becomes "Moderator"; the rest of the text keeps its case.
    return key.left(1).toUpper() + key.mid(1);
}
