#pragma once

#include "features/client_invitation/presentation/client_invitation_notifier.h"
#include "features/client_invitation/presentation/client_template_access_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>

class ClientInvitationRepository;

// The repository over the one remote data source; building it needs the DEFAULT_URL build
// setting.
extern const Provider<std::shared_ptr<ClientInvitationRepository>>
    clientInvitationRepositoryProvider;

// The invitation page's state; it goes, loaded terms included, when the page does.
extern const NotifierProvider<ClientInvitationNotifier> clientInvitationNotifierProvider;

// The template access of one accepted client, keyed by its invitation id; discarded when its
// screen goes, so opening the client again loads afresh.
extern const NotifierProviderFamily<ClientTemplateAccessNotifier, QString>
    clientTemplateAccessProvider;
