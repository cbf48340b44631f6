#include "core/cleaners/local_data_stores.h"

#include "core/network/session_links.h"
#include "utils/shared_pref_utils.h"

const Provider<LocalDataStores> localDataStoresProvider(
    [](Ref&) {
        LocalDataStores stores;
        stores.prefs = SharedPrefUtils::instance();
        stores.tokenStore = SessionLinks::installed()->tokenStore;
        // The feature stores fill in their operations here as they join the app.
        return stores;
    },
    {.name = "localDataStores"});
