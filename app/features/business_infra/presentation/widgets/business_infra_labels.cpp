/*
 * Maps each ownership type and entity category to its localised text, with a fixed fallback for
 * values outside the enums.
 */
#include "features/business_infra/presentation/widgets/business_infra_labels.h"

#include "l10n/texts/business_infra_texts.h"

QString ownershipTypeLabel(const BusinessInfraTexts& texts, OwnershipType type) {
    // Without a default case, compilers can warn when a new enumerator has no label here.
    switch (type) {
    case OwnershipType::privateOwned:
        return texts.business_infra_ownership_private();
    case OwnershipType::corporateProfitSharing:
        return texts.business_infra_ownership_profit_sharing();
    case OwnershipType::maintenanceOnly:
        return texts.business_infra_ownership_maintenance_only();
    case OwnershipType::oneOffTask:
        return texts.business_infra_ownership_one_off_task();
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return texts.business_infra_ownership_private();
}

QString entityCategoryLabel(const BusinessInfraTexts& texts, EntityCategory category) {
    switch (category) {
    case EntityCategory::server:
        return texts.business_infra_category_server_label();
    case EntityCategory::software:
        return texts.business_infra_category_software_label();
    case EntityCategory::business:
        return texts.business_infra_category_business_label();
    }
    // An unmatched category reads as a server.
    return texts.business_infra_category_server_label();
}
