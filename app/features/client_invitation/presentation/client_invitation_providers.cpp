/*
 * Wires the feature together: the data source is built over the shared API service, the repository
 * over the data source, and the notifiers read the repository through its provider. The data
 * source provider is local to this file, so other code reaches the server through the repository.
 */
#include "features/client_invitation/presentation/client_invitation_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"
#include "features/client_invitation/data/repositories/client_invitation_repository_impl.h"
#include "shared/env.h"

namespace {

const Provider<std::shared_ptr<ClientInvitationRemoteDatasource>>
    clientInvitationDatasourceProvider(
        [](Ref&) {
            // Called for its effect alone, as the result is dropped; it runs before the shared
            // service is fetched.
            Env::defaultUrl();
            return std::make_shared<ClientInvitationRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "clientInvitationDatasource"});

} // namespace

const Provider<std::shared_ptr<ClientInvitationRepository>> clientInvitationRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ClientInvitationRepository> {
        return std::make_shared<ClientInvitationRepositoryImpl>(
            ref.watch(clientInvitationDatasourceProvider));
    },
    {.name = "clientInvitationRepository"});

const NotifierProvider<ClientInvitationNotifier>
    clientInvitationNotifierProvider({.name = "clientInvitationNotifier", .autoDispose = true});

const NotifierProviderFamily<ClientTemplateAccessNotifier, QString>
    clientTemplateAccessProvider({.name = "clientTemplateAccess", .autoDispose = true});
