#pragma once

#include "features/business_infra/domain/entities/business_infra_enums.h"

#include <QString>

class BusinessInfraTexts;

// What screens show for the canvas's kinds: taken from the texts by value, never from the
// file's storage keys (the Myanmar labels differ).
QString ownershipTypeLabel(const BusinessInfraTexts& texts, OwnershipType type);
// The card form's label of a category ("Web / Server").
QString entityCategoryLabel(const BusinessInfraTexts& texts, EntityCategory category);
