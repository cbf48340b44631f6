/*
 * Defines the providers of the profile feature and picks the concrete classes behind its
 * repository and account deletion interfaces.
 */
#include "features/profile/presentation/providers/profile_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/profile/data/repositories/profile_repository_impl.h"
#include "features/profile/data/services/unavailable_delete_account_requester.h"
#include "shared/env.h"

#include "framework/state/ref.h"

const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ProfileRepository> {
        Env::defaultUrl();
        // The clock comes from the ref, so the repository follows the time source of the container
        // it lives in.
        return std::make_shared<ProfileRepositoryImpl>(BaseAPIService::shared(), ref.timeSource());
    },
    {.name = "profileRepository"});

const AsyncNotifierProvider<FetchProfileNotifier> fetchProfileProvider({.name = "fetchProfile"});

const NotifierProvider<ProfileUpdateNotifier> profileUpdateProvider({.name = "profileUpdate"});

// Dropped once unwatched, so a reopened sheet starts from the default state; a running
// removeDevice holds a keep-alive link to outlast that.
const NotifierProvider<RemoveDeviceNotifier> removeDeviceProvider({.name = "removeDevice",
                                                                   .autoDispose = true});

const Provider<std::shared_ptr<DeleteAccountRequester>> deleteAccountRequesterProvider(
    [](Ref&) -> std::shared_ptr<DeleteAccountRequester> {
        return std::make_shared<UnavailableDeleteAccountRequester>();
    },
    {.name = "deleteAccountRequester"});
