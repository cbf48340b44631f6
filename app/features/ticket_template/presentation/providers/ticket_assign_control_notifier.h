#pragma once

#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"
#include "framework/state/notifier.h"

#include <QString>

// The section's selection and search; none of these operations fails.
class TicketAssignControlNotifier : public Notifier<TicketAssignControlState> {
public:
    void select(const QString& id);
    void clearSelection();
    // Untrimmed, as typed.
    void setQuery(const QString& query);
    // Closing the search empties the query.
    void toggleSearch();

protected:
    TicketAssignControlState build(Ref& ref) override;
};
