/*
 * Declares a notifier whose archive and restore coroutines share one private run() and report
 * their outcome through the state, since the tasks themselves return nothing.
 */
#pragma once

#include "features/ticket_template/presentation/list/ticket_template_list_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>

// Archives and restores one template at a time in the section.
class TicketTemplateActionNotifier : public Notifier<TicketTemplateActionState> {
public:
    static constexpr char logName[] = "TicketTemplateActionNotifier";

    QCoro::Task<void> archive(TicketTemplate ticketTemplate);
    QCoro::Task<void> restore(TicketTemplate ticketTemplate);
    void clearMessages();

protected:
    TicketTemplateActionState build(Ref& ref) override;

private:
    QCoro::Task<void> run(bool archive, TicketTemplate ticketTemplate);
};
