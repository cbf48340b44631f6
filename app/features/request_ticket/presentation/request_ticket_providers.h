#pragma once

#include "features/request_ticket/domain/request_ticket_template_option.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class RequestTicketRepository;

extern const Provider<std::shared_ptr<RequestTicketRepository>> requestTicketRepositoryProvider;

// A counter every ticket list watches: a bump makes them load again.
class WorkRequestsRevisionNotifier : public Notifier<int> {
public:
    void bump() { setState(state() + 1); }
    // Ends when the container lets the counter go; a request that outlives its form checks it
    // before bumping.
    LifetimeToken lifetime() const { return guard(); }

protected:
    int build(Ref&) override { return 0; }
};
extern const NotifierProvider<WorkRequestsRevisionNotifier> workRequestsRevisionProvider;

// The templates of one catalogue a ticket can be raised from; loaded anew by every watcher
// after nobody watched it. A failed load fails with the repository's message.
class RequestTicketTemplateOptionsNotifier
    : public AsyncNotifier<QList<RequestTicketTemplateOption>> {
public:
    explicit RequestTicketTemplateOptionsNotifier(RequestTicketCatalogue catalogue)
        : catalogue_(catalogue) {}

protected:
    QCoro::Task<QList<RequestTicketTemplateOption>> build(Ref& ref) override;

private:
    RequestTicketCatalogue catalogue_;
};
extern const AsyncNotifierProviderFamily<RequestTicketTemplateOptionsNotifier,
                                         RequestTicketCatalogue>
    requestTicketTemplateOptionsProvider;
