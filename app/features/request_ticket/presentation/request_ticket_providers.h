#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "features/request_ticket/presentation/providers/request_ticket_template_options_notifier.h"
#include "features/request_ticket/presentation/providers/work_requests_revision_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class RequestTicketRepository;

// One RequestTicketRepositoryImpl over a RequestTicketRemoteDatasource on the shared service.
extern const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider;

extern const NotifierProvider<WorkRequestsRevisionNotifier> workRequestsRevisionProvider;

extern const AsyncNotifierProviderFamily<RequestTicketTemplateOptionsNotifier,
                                         RequestTicketCatalogue>
    requestTicketTemplateOptionsProvider;
