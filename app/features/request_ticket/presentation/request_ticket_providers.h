#pragma once

#include "features/request_ticket/domain/entities/request_ticket_field.h"
#include "features/request_ticket/domain/entities/request_ticket_option.h"
#include "features/request_ticket/domain/entities/request_ticket_project.h"
#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/domain/entities/work_request_candidate.h"
#include "features/request_ticket/presentation/providers/request_ticket_list_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_projects_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_template_options_notifier.h"
#include "features/request_ticket/presentation/providers/work_requests_revision_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/async_value.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class RequestTicketRepository;

// One RequestTicketRepositoryImpl over the session's RequestTicketRemoteDatasource (on the
// shared service of the API address); kept for the container's life.
extern const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider;

// The lists of the ticket and task forms. Each is fetched when a control first shows it and
// dropped when none does; a family keeps one entry per key. A failed load is an
// ApiMessageException with the repository's message (resolve_error for display).
//
// A template's fields by template id, lowest sort order first; the form page's retry
// invalidates it.
extern const AsyncNotifierProviderFamily<RequestTicketListNotifier<RequestTicketField>, QString>
    requestTicketTemplateFieldsProvider;
extern const AsyncNotifierProvider<RequestTicketListNotifier<RequestTicketOption>>
    requestTicketClientOptionsProvider;
// The users of a client company, by client id; nothing is asked before a client is chosen.
extern const AsyncNotifierProviderFamily<RequestTicketListNotifier<WorkRequestCandidate>, QString>
    requestTicketClientUsersProvider;
extern const AsyncNotifierProvider<RequestTicketListNotifier<RequestTicketOption>>
    requestTicketDepartmentOptionsProvider;
// The members of a department, by department id; nothing is asked before one is chosen.
extern const AsyncNotifierProviderFamily<RequestTicketListNotifier<WorkRequestCandidate>, QString>
    requestTicketAssigneeOptionsProvider;
// The company's mention keywords as projects, in the order received.
extern const AsyncNotifierProvider<RequestTicketProjectsNotifier> requestTicketProjectsProvider;
// Every member of the current company (id, name, photo), following the company roster:
// loading until the roster has loaded, its error when it fails.
extern const Provider<AsyncValue<QList<WorkRequestCandidate>>>
    requestTicketRosterCandidatesProvider;

extern const NotifierProvider<WorkRequestsRevisionNotifier> workRequestsRevisionProvider;

extern const AsyncNotifierProviderFamily<RequestTicketTemplateOptionsNotifier,
                                         RequestTicketCatalogue>
    requestTicketTemplateOptionsProvider;
