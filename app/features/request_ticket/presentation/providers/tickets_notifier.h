#pragma once

#include "features/request_ticket/presentation/providers/tickets_state.h"
#include "framework/state/notifier.h"

#include <QDate>
#include <QString>

#include <optional>

// The view mode, tab, filters and page of the tickets page. Nothing here touches the network:
// the list and the lanes follow the applied query.
class TicketsNotifier : public Notifier<TicketsState> {
public:
    static constexpr char logName[] = "TicketsNotifier";

    // The page stays.
    void selectViewMode(TicketViewMode mode);
    // Back to page 1 when the tab changes.
    void selectBoardTab(WorkRequestBoardStatus tab);
    void selectPage(int page);

    // The filters in force become the draft, dropping edits of an earlier opening.
    void beginFilterEdit();
    // None or a blank text clears the draft's search.
    void setDraftSearch(const std::optional<QString>& text);
    void setDraftCreatorId(const std::optional<QString>& id);
    void setDraftStatus(std::optional<WorkRequestStatus> status);
    void setDraftPriority(std::optional<WorkRequestPriority> priority);
    void setDraftStartDate(std::optional<QDate> date);
    void setDraftEndDate(std::optional<QDate> date);
    void toggleDraftLane(WorkRequestLane lane);

    // The draft goes in force, page 1; view mode, tab and draft stay.
    TicketsState applyFilters();
    // Nothing in force and nothing drafted, page 1; view mode and tab stay.
    TicketsState resetFilters();

protected:
    TicketsState build(Ref& ref) override;

private:
    void setDraft(const TicketFiltersChanges& changes);
};
