#pragma once

#include "features/company/domain/role.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One of the user's companies, as the server and the session store keep it. Every field
// but the three flags may be absent.
struct Company {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> profile;
    std::optional<Role> role;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> description;
    std::optional<QString> ownerName;
    std::optional<QString> ownerEmail;
    std::optional<int> memberCount;
    std::optional<QString> llmConfigMode;
    std::optional<QString> roleName;
    bool canCancelRegistration = false;
    bool isVendorCompany = false;
    bool isWazoConfigured = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws JsonShapeError when `role` is present but not an object, or the role is bad.
    static Company fromJson(const QJsonObject& json);
    // All 18 keys, absent values as null.
    QJsonObject toJson() const;

    struct Changes {
        std::optional<QString> name;
        std::optional<QString> profile;
        std::optional<Role> role;
        std::optional<QString> roleName;
        std::optional<QString> llmConfigMode;
    };
    // Absent arguments keep the old value; it cannot clear a field.
    Company copyWith(const Changes& changes) const;

    // Debug text for log lines.
    QString toString() const;

    // Companies are the same company when their ids are equal.
    bool operator==(const Company& other) const { return id == other.id; }
    // Every field equal (the role's content included).
    bool sameContent(const Company& other) const;
};
