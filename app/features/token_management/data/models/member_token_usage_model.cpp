/*
 * Turns one JSON member row into a MemberTokenUsage. rowToEntity reads the nested "user" object
 * and the row's own keys, then passes "usages" to a helper that builds one entry per provider.
 * Token counts go through readInt, which turns an unreadable number into 0, while text keys are
 * read strictly and may throw.
 */
#include "features/token_management/data/models/member_token_usage_model.h"

#include "core/types/json_fields.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

// Only the test trims: "  " becomes none, while " HR " comes back with its spaces.
std::optional<QString> nullIfBlank(std::optional<QString> text) {
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QList<ProviderTokenUsage> usagesOf(const QJsonValue& value) {
    QList<ProviderTokenUsage> usages;
    if (!value.isArray()) {
        return usages;
    }
    // Elements that are not objects are skipped, but a provider that holds something other than
    // text throws and ends the whole read.
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject json = element.toObject();
        ProviderTokenUsage usage;
        usage.provider = json_fields::strictText(json, QStringLiteral("provider"), {});
        const QJsonValue total = json.value(QStringLiteral("total"));
        // An unset total means unlimited, so a missing one must not go through readInt, which
        // would make it 0. A total that is present but unreadable, such as "abc", does become 0
        // and leaves the provider without a quota.
        if (!json_fields::isMissing(total)) {
            usage.total = MemberTokenUsageModel::readInt(total);
        }
        usage.used = MemberTokenUsageModel::readInt(json.value(QStringLiteral("used")));
        usages.append(usage);
    }
    return usages;
}

} // namespace

qint64 MemberTokenUsageModel::readInt(const QJsonValue& value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The bound lies just under the largest qint64 (about 9.22e18), so the cast below is
        // always defined. Infinity passes the trunc test but fails the bound.
        if (std::trunc(number) == number && std::abs(number) < 9.2e18) {
            // Whole numbers keep every digit, also past double's precision.
            return value.toInteger(qint64(number));
        }
        // Takes what the first test turned away for size, plus NaN and infinity; llround has no
        // usable result for these.
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18) {
            return 0;
        }
        // Only numbers with a fraction get here: 12.5 gives 13 and -12.5 gives -13.
        return qint64(std::llround(number));
    }
    QString text;
    if (value.isString()) {
        text = value.toString();
    } else if (value.isBool()) {
        // Neither word parses as an integer, so a boolean ends as 0.
        text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
        return 0;
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    return ok ? parsed : 0;
}

MemberTokenUsage MemberTokenUsageModel::rowToEntity(const QJsonObject& json) {
    MemberTokenUsage member;
    const QJsonValue userValue = json.value(QStringLiteral("user"));
    // A row without a user object is read against an empty one, so it still yields a member and
    // keeps its role, department and usages.
    const QJsonObject user = userValue.isObject() ? userValue.toObject() : QJsonObject();
    member.id = json_fields::strictText(user, QStringLiteral("id"), {});
    member.name = json_fields::strictText(user, QStringLiteral("name"), {});
    member.email = json_fields::strictText(user, QStringLiteral("email"), {});
    member.profileUrl = nullIfBlank(json_fields::strictText(user, QStringLiteral("profile_url")));
    member.role = json_fields::strictText(json, QStringLiteral("role"), {});
    member.department = nullIfBlank(json_fields::strictText(json, QStringLiteral("department")));
    member.usages = usagesOf(json.value(QStringLiteral("usages")));
    return member;
}
