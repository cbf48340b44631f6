#pragma once

#include "features/request_ticket/domain/entities/request_ticket_template_option.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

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
