#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// Every template (tab "all", no filter); a failure fails with an ApiMessageException.
class TicketAssignControlTemplatesNotifier : public AsyncNotifier<QList<TicketTemplate>> {
protected:
    QCoro::Task<QList<TicketTemplate>> build(Ref& ref) override;
};
