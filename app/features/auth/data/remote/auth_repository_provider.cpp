/*
 * Builds the AuthRepository from the shared HTTP service, the watched device repository, the
 * provider's time source and the preferences store.
 */
#include "features/auth/data/remote/auth_repository_provider.h"

#include "base_repositories/api/base_api_service.h"
#include "core/device/device_providers.h"
#include "features/auth/data/remote/auth_repository_impl.h"
#include "shared/env.h"
#include "utils/shared_pref_utils.h"

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AuthRepository> {
        // Called for its check alone: a missing setting throws here, before a repository is built.
        Env::defaultUrl();
        return std::make_shared<AuthRepositoryImpl>(BaseAPIService::shared(),
                                                    ref.watch(deviceRepositoryProvider),
                                                    ref.timeSource(), SharedPrefUtils::instance());
    },
    {.name = "authRepository"});
