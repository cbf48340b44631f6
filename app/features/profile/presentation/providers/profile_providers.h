#pragma once

#include "features/profile/presentation/providers/fetch_profile_notifier.h"
#include "features/profile/presentation/providers/profile_update_notifier.h"
#include "features/profile/presentation/providers/remove_device_notifier.h"

#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class DeleteAccountRequester;
class ProfileRepository;

// The profile endpoints on the shared API client, for the whole session.
extern const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;
// The profile as last read (nothing when that failed); every profile screen and the company
// menu's user row watch it.
extern const AsyncNotifierProvider<FetchProfileNotifier> fetchProfileProvider;
// The one update state of every profile editor, for the whole session.
extern const NotifierProvider<ProfileUpdateNotifier> profileUpdateProvider;
// The devices sheet's sign-out state, while the sheet watches it.
extern const NotifierProvider<RemoveDeviceNotifier> removeDeviceProvider;
// Account deletion: the server offers no request for it yet.
extern const Provider<std::shared_ptr<DeleteAccountRequester>> deleteAccountRequesterProvider;
