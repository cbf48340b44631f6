#pragma once

#include <QList>
#include <QString>

// A member as the multi-member picker shows it: the roster's records are turned into these
// by the feature that owns the roster.
struct MemberChoice {
    QString id;
    QString name;
    // The photo's path or address; empty for none.
    QString profile;

    bool operator==(const MemberChoice&) const = default;
};

// The members whose name contains the trimmed query, ignoring case, in their order; all of
// them for a blank query. Works on any record with a `name` text.
template <class Member>
QList<Member> filterCompanyMembersByName(const QList<Member>& members, const QString& query) {
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty()) {
        return members;
    }
    QList<Member> out;
    for (const Member& member : members) {
        if (member.name.toLower().contains(needle)) {
            out.append(member);
        }
    }
    return out;
}
