#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One system role type of the company (owner, BOD, management, …): the level a role sits
// at, which decides the defaults the role form offers and who may open a personal chat.
struct SystemRoleType {
    QString name;
    // The wire key, lower case.
    QString key;

    // Absent or null gives the empty text; a value that is not text throws JsonShapeError.
    static SystemRoleType fromJson(const QJsonObject& json);

    static const SystemRoleType owner;
    static const SystemRoleType bod;
    static const SystemRoleType management;
    static const SystemRoleType supervisor;
    static const SystemRoleType staff;
    static const SystemRoleType contractor;
    static const SystemRoleType entry;
    // The seven built-in types, highest first; the search order of fromKey.
    static const QList<SystemRoleType>& builtIn();

    // The built-in type of a key, ignoring case; none for none, "" or an unknown key.
    static std::optional<SystemRoleType> fromKey(const std::optional<QString>& key);
    // The level of a role key, ignoring case: owner 0, bod 1, management 2, supervisor 3,
    // staff and contractor 4, entry 5 (smaller is higher); none for any other key.
    static std::optional<int> rankOf(const std::optional<QString>& key);
    // Whether someone of role `own` may open a personal chat with someone of role `peer` while
    // chatting is restricted: never with an unknown level; always downward; sideways except
    // for staff, contractors and entry.
    static bool canStartPersonalChat(const std::optional<QString>& own,
                                     const std::optional<QString>& peer);

    QString toString() const;

    // Two types are the same type when their keys are equal; the name is not compared.
    bool operator==(const SystemRoleType& other) const { return key == other.key; }
};
