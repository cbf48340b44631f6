/*
 * Parses a person's card and answers two display questions from it: whether to show the person as
 * active now, and which position line to print. Both answers depend only on the parsed fields and,
 * for activity, on the time the caller passes in.
 */
#include "features/member/domain/entities/profile_card.h"

#include "core/types/json_fields.h"

namespace {
constexpr qint64 kProfileActiveNowMs = 300 * 1000;
} // namespace

ProfileCard ProfileCard::fromJson(const QJsonObject& json) {
    using json_fields::strictText;
    ProfileCard card;
    card.id = strictText(json, QStringLiteral("id"), QString());
    card.name = strictText(json, QStringLiteral("name"), QString());
    card.profile = strictText(json, QStringLiteral("profile"));
    card.profileOriginal = strictText(json, QStringLiteral("profile_original"));
    card.applicationRole = strictText(json, QStringLiteral("application_role"));
    card.systemRole = strictText(json, QStringLiteral("system_role"));
    card.chatRole = strictText(json, QStringLiteral("chat_role"));
    card.email = strictText(json, QStringLiteral("email"));
    card.department =
        ProfileCardDepartment::fromJsonOrNull(json.value(QStringLiteral("department")));
    card.presenceStatus =
        presenceStatusFromKey(strictText(json, QStringLiteral("presence_status")));
    // Empty text is treated like a missing key and is not handed to the date parser.
    const QString lastActive = strictText(json, QStringLiteral("last_active_at"), QString());
    if (!lastActive.isEmpty()) {
        card.lastActiveAt = json_fields::parseUtcDateTime(lastActive);
    }
    return card;
}

bool ProfileCard::isActiveNow(const QDateTime& now) const {
    if (presenceStatus != PresenceStatus::available || !lastActiveAt) {
        return false;
    }
    const qint64 since = lastActiveAt->msecsTo(now);
    // Last active at 12:00:00, the person counts as active at 12:04:59.999 (299,999 ms) but not at
    // 12:05:00 (300,000 ms). A negative span means the stamp lies ahead of `now`, and it is
    // refused.
    return since >= 0 && since < kProfileActiveNowMs;
}

std::optional<QString> ProfileCard::positionLabel() const {
    // A role of blanks only counts as not given, so the department then stands alone.
    const QString role = applicationRole.value_or(QString()).trimmed();
    const QString departmentName = department ? department->name : QString();
    if (!role.isEmpty() && !departmentName.isEmpty()) {
        return role + QStringLiteral(" (") + departmentName + QLatin1Char(')');
    }
    if (!role.isEmpty()) {
        return role;
    }
    if (!departmentName.isEmpty()) {
        return departmentName;
    }
    return std::nullopt;
}
