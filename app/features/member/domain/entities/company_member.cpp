/*
 * Builds a roster member from one server row and derives the initials from its name. Plain fields
 * are read strictly, so a wrong type throws and fails the row, while nested objects are read
 * leniently and are parsed only when present.
 */
#include "features/member/domain/entities/company_member.h"

#include "core/types/json_fields.h"

#include <QRegularExpression>

CompanyMember CompanyMember::fromJson(const QJsonObject& json) {
    using json_fields::strictBool;
    using json_fields::strictText;
    CompanyMember member;
    member.id = strictText(json, QStringLiteral("id"), QString());
    member.name = strictText(json, QStringLiteral("name"), QString());
    member.email = strictText(json, QStringLiteral("email"));
    member.phone = strictText(json, QStringLiteral("phone"));
    // Without a usable object the member keeps its default role; the login and gem below work the
    // same way.
    if (const auto role = json_fields::lenientObject(json, QStringLiteral("role"))) {
        member.role = MemberRole::fromJson(*role);
    }
    // A missing flag counts as false, so a row without "active" reads as inactive.
    member.active = strictBool(json, QStringLiteral("active")).value_or(false);
    member.status = strictText(json, QStringLiteral("status"));
    member.createdAt = strictText(json, QStringLiteral("created_at"));
    member.profile = strictText(json, QStringLiteral("profile"));
    if (const auto login = json_fields::lenientObject(json, QStringLiteral("last_login"))) {
        member.lastLogin = LastLogin::fromJson(*login);
    }
    if (const auto gem = json_fields::lenientObject(json, QStringLiteral("gem"))) {
        member.gem = AiBehavior::fromJson(*gem);
    }
    member.isBot = strictBool(json, QStringLiteral("is_bot")).value_or(false);
    // Not held, but it must have its type.
    strictText(json, QStringLiteral("company"));
    return member;
}

QString CompanyMember::initials() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    // The first two words count, not the first and last: "anna maria berg" gives "AM", and "anna"
    // alone falls through to "A".
    if (words.size() >= 2) {
        return (words[0].left(1) + words[1].left(1)).toUpper();
    }
    return trimmed.left(1).toUpper();
}
