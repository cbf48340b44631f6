#pragma once

#include "features/ticket_template/presentation/list/ticket_template_list_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>

// The template section's tab, filters and pane.
class TicketTemplateNotifier : public Notifier<TicketTemplateListState> {
public:
    void selectTab(TicketTemplateTab tab);
    void setQuery(const QString& query);
    // None keeps the draft: only a reset clears it.
    void setAudience(std::optional<TicketTemplateAudience> audience);
    void setKind(std::optional<TicketTemplateKind> kind);
    // None clears the draft.
    void setStartDate(std::optional<QDate> date);
    void setEndDate(std::optional<QDate> date);
    void beginFilterEdit();
    void applyFilters();
    void resetFilters();
    void openCreate();
    void openDetail(const QString& id);
    void openDuplicate(const QString& id);
    void closePane();
    // Back to the list on the tab that shows `saved`, fetched again.
    void onSaved(const TicketTemplate& saved);

protected:
    TicketTemplateListState build(Ref& ref) override;
};
