/*
 * Puts the real API integration page behind the hub's factory, passing on both arguments.
 */
#include "features/settings/presentation/pages/settings_hub_stand_ins.h"

#include "features/api_integration/presentation/pages/api_integration_page.h"

QWidget* makeApiIntegrationPage(ProviderContainer& container, bool embedded) {
    return new ApiIntegrationPage(container, embedded);
}
