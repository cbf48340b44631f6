/*
 * Translates a participant's standing to and from its key by scanning one table, so both
 * directions stay in step.
 */
#include "features/conversation/domain/entities/participant_status.h"

#include <array>

namespace {

constexpr std::array<std::pair<ParticipantStatus, const char*>, 3> kKeys{{
    {ParticipantStatus::active, "active"},
    {ParticipantStatus::pending, "pending"},
    {ParticipantStatus::banned, "banned"},
}};

} // namespace

QString participantStatusKey(ParticipantStatus status) {
    for (const auto& [value, key] : kKeys) {
        if (value == status) {
            return QLatin1String(key);
        }
    }
    // Only a value without a table row gets here, and it reads as active.
    return QStringLiteral("active");
}

// An absent key and an unknown one both give none, so the caller cannot tell them apart. Case
// counts: "active" matches, "Active" does not.
std::optional<ParticipantStatus> participantStatusFromKey(const std::optional<QString>& key) {
    if (!key) {
        return std::nullopt;
    }
    for (const auto& [value, text] : kKeys) {
        if (*key == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}
