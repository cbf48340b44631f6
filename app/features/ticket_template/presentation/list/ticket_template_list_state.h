#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"
#include "features/ticket_template/domain/entities/ticket_template_tab.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// What the template section shows in place of its list.
enum class TicketTemplateRoute { list, create, detail, duplicate };

struct TicketTemplateListStateChanges;

// The template section: its tab, the filters being edited (draft) and those in force
// (applied), and the pane shown.
struct TicketTemplateListState {
    TicketTemplateTab tab = TicketTemplateTab::all;
    QString draftQuery;
    std::optional<TicketTemplateAudience> draftAudience;
    std::optional<TicketTemplateKind> draftKind;
    QString appliedQuery;
    std::optional<TicketTemplateAudience> appliedAudience;
    std::optional<TicketTemplateKind> appliedKind;
    std::optional<QDate> draftStartDate;
    std::optional<QDate> draftEndDate;
    std::optional<QDate> appliedStartDate;
    std::optional<QDate> appliedEndDate;
    TicketTemplateRoute route = TicketTemplateRoute::list;
    std::optional<QString> selectedId;

    // A field not given keeps its value; a set clearing flag empties it whatever is given.
    TicketTemplateListState copyWith(const TicketTemplateListStateChanges& changes) const;

    bool hasDraftFilters() const;
    // The drafts differ from what is applied.
    bool canSearch() const;

    bool operator==(const TicketTemplateListState&) const = default;
};

struct TicketTemplateListStateChanges {
    std::optional<TicketTemplateTab> tab;
    std::optional<QString> draftQuery;
    std::optional<TicketTemplateAudience> draftAudience;
    std::optional<TicketTemplateKind> draftKind;
    std::optional<QString> appliedQuery;
    std::optional<TicketTemplateAudience> appliedAudience;
    std::optional<TicketTemplateKind> appliedKind;
    std::optional<QDate> draftStartDate;
    std::optional<QDate> draftEndDate;
    std::optional<QDate> appliedStartDate;
    std::optional<QDate> appliedEndDate;
    std::optional<TicketTemplateRoute> route;
    std::optional<QString> selectedId;
    bool clearDraftAudience = false;
    bool clearDraftKind = false;
    bool clearAppliedAudience = false;
    bool clearAppliedKind = false;
    bool clearDraftStartDate = false;
    bool clearDraftEndDate = false;
    bool clearAppliedStartDate = false;
    bool clearAppliedEndDate = false;
    bool clearSelectedId = false;
};

// The outcome of the archive and restore actions: the one running, and one-shot results.
struct TicketTemplateActionState {
    std::optional<QString> busyId;
    std::optional<QString> error;
    bool succeeded = false;

    bool operator==(const TicketTemplateActionState&) const = default;
};

// The server filters the list is fetched with; the fetch runs again only when they change.
struct TicketTemplateListFetch {
    TicketTemplateTab tab = TicketTemplateTab::all;
    QString query;
    std::optional<TicketTemplateKind> kind;
    std::optional<TicketTemplateAudience> audience;

    bool operator==(const TicketTemplateListFetch&) const = default;
};

struct TicketTemplateDateRange {
    std::optional<QDate> start;
    std::optional<QDate> end;

    bool operator==(const TicketTemplateDateRange&) const = default;
};

namespace ticket_template_list_rules {
// The tab to show after `saved` was saved while `current` was shown.
TicketTemplateTab tabShowing(TicketTemplateTab current, const TicketTemplate& saved);
// The creation day, as the server wrote it (in UTC when it carried a zone), lies between
// the set bounds, both inclusive. No creation time is never within.
bool isWithin(const std::optional<QDateTime>& createdAt, const std::optional<QDate>& start,
              const std::optional<QDate>& end);
} // namespace ticket_template_list_rules
