#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One system role type of the company (owner, admin, …) as the server lists it.
struct SystemRoleType {
    QString name;
    // The wire key, lower case.
    QString key;

    // Absent or null gives the empty text; a value that is not text throws JsonShapeError.
    static SystemRoleType fromJson(const QJsonObject& json);

    // The tier of a role key, ignoring case: owner 0, bod 1, management 2, supervisor 3,
    // staff and contractor 4, entry 5 (smaller is higher); none for any other key.
    static std::optional<int> rankOf(const std::optional<QString>& key);
    // Whether someone of role `own` may open a personal chat with someone of role `peer` while
    // chatting is restricted: never with an unknown tier; always downward; sideways except
    // for staff, contractors and entry.
    static bool canStartPersonalChat(const std::optional<QString>& own,
                                     const std::optional<QString>& peer);

    // Two types are the same type when their keys are equal; the name is not compared.
    bool operator==(const SystemRoleType& other) const { return key == other.key; }
};
