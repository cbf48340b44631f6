#pragma once

#include "features/request_ticket/domain/entities/paginated_work_requests.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

// One page of the ticket list under the applied query. It loads again when the query or the
// revision changes; a newer load drops the reply of an older one, so only the reply to the
// latest query shows.
class TicketsPageNotifier : public AsyncNotifier<PaginatedWorkRequests> {
public:
    static constexpr char logName[] = "TicketsPageNotifier";

protected:
    QCoro::Task<PaginatedWorkRequests> build(Ref& ref) override;
};
