/*
 * Maps the two enums to the texts kept in the file and back. Reading searches a list of the
 * enumerators and compares each one's storageKey(), so the texts are spelled in one place only.
 * Both directions fall back to the same default kind.
 */
#include "features/business_infra/domain/entities/business_infra_enums.h"

#include <array>

namespace {

// A new enumerator needs an entry here as well as a case in storageKey(); without the entry its
// own text would be read back as the fallback.
constexpr std::array kEntityCategories{EntityCategory::server, EntityCategory::software,
                                       EntityCategory::business};
constexpr std::array kOwnershipTypes{OwnershipType::privateOwned,
                                     OwnershipType::corporateProfitSharing,
                                     OwnershipType::maintenanceOnly, OwnershipType::oneOffTask};

} // namespace

namespace entity_category {

QString storageKey(EntityCategory category) {
    switch (category) {
    case EntityCategory::server:
        return QStringLiteral("Server");
    case EntityCategory::software:
        return QStringLiteral("Software");
    case EntityCategory::business:
        return QStringLiteral("Business");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QStringLiteral("Server");
}

// The comparison is case-sensitive: "Software" gives software, while "software" matches nothing
// and gives server.
EntityCategory fromStorageKey(const QString& key) {
    for (const EntityCategory category : kEntityCategories) {
        if (storageKey(category) == key) {
            return category;
        }
    }
    return EntityCategory::server;
}

} // namespace entity_category

namespace ownership_type {

QString storageKey(OwnershipType type) {
    switch (type) {
    case OwnershipType::privateOwned:
        return QStringLiteral("Private");
    case OwnershipType::corporateProfitSharing:
        return QStringLiteral("Corporate Profit Sharing");
    case OwnershipType::maintenanceOnly:
        return QStringLiteral("Maintenance-only");
    case OwnershipType::oneOffTask:
        return QStringLiteral("One-off Task");
    }
    return QStringLiteral("Private");
}

OwnershipType fromStorageKey(const QString& key) {
    for (const OwnershipType type : kOwnershipTypes) {
        if (storageKey(type) == key) {
            return type;
        }
    }
    return OwnershipType::privateOwned;
}

} // namespace ownership_type
