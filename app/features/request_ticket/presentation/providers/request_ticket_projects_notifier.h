#pragma once

#include "features/request_ticket/domain/entities/request_ticket_project.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The projects a task made from a ticket may belong to: the company's mention keywords, each
// a project with the keyword's id and name, in the order received. A failed load fails with
// the repository's message as an ApiMessageException.
class RequestTicketProjectsNotifier : public AsyncNotifier<QList<RequestTicketProject>> {
protected:
    QCoro::Task<QList<RequestTicketProject>> build(Ref& ref) override;
};
