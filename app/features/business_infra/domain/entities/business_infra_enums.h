#pragma once

#include <QString>

// The kind of one entity of a card. The order is the form's.
enum class EntityCategory { server, software, business };

// A card's ownership or contract kind. The order is the form's.
enum class OwnershipType { privateOwned, corporateProfitSharing, maintenanceOnly, oneOffTask };

// The texts the file stores. Screens never show them: their labels come from the texts by value.
namespace entity_category {
QString storageKey(EntityCategory category);
// Exact match only; any other text is a server.
EntityCategory fromStorageKey(const QString& key);
} // namespace entity_category

namespace ownership_type {
QString storageKey(OwnershipType type);
// Exact match only; any other text is privately owned.
OwnershipType fromStorageKey(const QString& key);
} // namespace ownership_type
