#pragma once

#include "features/client_invitation/presentation/client_invitation_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class ClientInvitationRepository;

// The repository over the one remote data source; building it needs the DEFAULT_URL build
// setting.
extern const Provider<std::shared_ptr<ClientInvitationRepository>>
    clientInvitationRepositoryProvider;

// The invitation page's state; it goes, loaded terms included, when the page does.
extern const NotifierProvider<ClientInvitationNotifier> clientInvitationNotifierProvider;
