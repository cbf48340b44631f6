#pragma once

#include <QString>

// The preference keys of the stored session.
namespace session_pref_keys {

inline QString user() {
    return QStringLiteral("user");
}
inline QString hasCompany() {
    return QStringLiteral("has_company");
}
inline QString hasInvitation() {
    return QStringLiteral("has_invitation");
}
inline QString hasExternalConversation() {
    return QStringLiteral("has_external_conversation");
}
inline QString isTolvikConnected() {
    return QStringLiteral("is_tolvik_connected");
}
inline QString companies() {
    return QStringLiteral("companies");
}
inline QString currentCompany() {
    return QStringLiteral("current_company");
}
inline QString companyId() {
    return QStringLiteral("company_id");
}
// Kept across logout: who owned the previous session.
inline QString lastSessionUserId() {
    return QStringLiteral("last_session_user_id");
}

} // namespace session_pref_keys
