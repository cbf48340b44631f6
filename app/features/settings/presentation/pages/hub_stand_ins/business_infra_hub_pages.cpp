#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/business_infra/presentation/offered/business_infra_full_page.h"
#include "features/business_infra/presentation/offered/business_infra_page.h"

// The business canvas: embedded in the hub's pane with its own header bar, or as its page.
QWidget* makeBusinessInfraPage(ProviderContainer& container, bool embedded) {
    if (embedded) {
        return new BusinessInfraPage(container, true);
    }
    return new BusinessInfraFullPage(container);
}

QWidget* makeBusinessInfraFullPage(ProviderContainer& container) {
    return new BusinessInfraFullPage(container);
}
