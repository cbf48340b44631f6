/*
 * Maps the ticket enumerations to server texts, code names and translated titles through constant
 * tables. Going from a value to its text, the value is the index into the table; going from a text
 * to its value, the rows are searched and the caller picks the fallback. The tables must therefore
 * follow the declaration order of the enumerations in the header. The public functions at the end
 * only pair a table with one of the shared templates, so a new value needs a row in its table and,
 * where titles exist, a title at the same position.
 */
#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"

#include <cstddef>

namespace {

// One value: its name in code and the text the server uses for it (null when none travels).
template <class E> struct RequestTicketEnumRow {
    E value;
    const char* name;
    const char* wire;
};

// The rows are in declaration order, so a value indexes its own row.
template <class E, std::size_t N>
const RequestTicketEnumRow<E>& ticketEnumRowOf(const RequestTicketEnumRow<E> (&rows)[N], E value) {
    // The index is not checked, so each enumeration must count up from zero without gaps.
    // WorkRequestPriority::high is 2 and reads the third row; a row inserted out of order would
    // shift the texts of those after it.
    return rows[static_cast<std::size_t>(value)];
}

// Gives nothing both for a missing text and for one that matches no row, so callers cannot tell
// the two apart. The comparison is exact: "High" does not match "high".
template <class E, std::size_t N>
std::optional<E> ticketEnumOfWire(const RequestTicketEnumRow<E> (&rows)[N],
                                  const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    for (const RequestTicketEnumRow<E>& row : rows) {
        // Rows without a wire text are passed over, so no incoming text can select them.
        // "standard" matches no layout row and becomes standard only through the fallback in
        // fromApiValue.
        if (row.wire != nullptr && *text == QLatin1String(row.wire)) {
            return row.value;
        }
    }
    return std::nullopt;
}

// Prints the code name, not the wire text, so it also works for values that have none:
// WorkRequestStatus::inReview gives "WorkRequestStatus.inReview".
template <class E, std::size_t N>
QString ticketEnumPrinted(const char* type, const RequestTicketEnumRow<E> (&rows)[N], E value) {
    return QLatin1String(type) + QLatin1Char('.') +
           QLatin1String(ticketEnumRowOf(rows, value).name);
}

// The order here must agree with kTicketStatusTitles as well as with the enumeration, since one
// index serves both tables.
constexpr RequestTicketEnumRow<WorkRequestStatus> kTicketEnumStatusRows[] = {
    {WorkRequestStatus::inReview, "inReview", "in_review"},
    {WorkRequestStatus::accepted, "accepted", "accepted"},
    {WorkRequestStatus::awaitingRevision, "awaitingRevision", "awaiting_revision"},
    {WorkRequestStatus::approved, "approved", "approved"},
    {WorkRequestStatus::rejected, "rejected", "rejected"},
    {WorkRequestStatus::taskOpen, "taskOpen", "task_open"},
    {WorkRequestStatus::taskDone, "taskDone", "task_done"},
    {WorkRequestStatus::closed, "closed", "closed"},
};

constexpr RequestTicketEnumRow<WorkRequestBoardStatus> kTicketEnumBoardStatusRows[] = {
    {WorkRequestBoardStatus::pending, "pending", "pending"},
    {WorkRequestBoardStatus::todo, "todo", "todo"},
    {WorkRequestBoardStatus::ongoing, "ongoing", "ongoing"},
    {WorkRequestBoardStatus::completed, "completed", "completed"},
    {WorkRequestBoardStatus::rejected, "rejected", "rejected"},
};

constexpr RequestTicketEnumRow<WorkRequestPriority> kTicketEnumPriorityRows[] = {
    {WorkRequestPriority::low, "low", "low"},
    {WorkRequestPriority::medium, "medium", "medium"},
    {WorkRequestPriority::high, "high", "high"},
    {WorkRequestPriority::urgent, "urgent", "urgent"},
};

// These choices have no wire text of their own, so this table serves printing only.
constexpr RequestTicketEnumRow<RequestTicketPriority> kTicketEnumPriorityChoiceRows[] = {
    {RequestTicketPriority::normal, "normal", nullptr},
    {RequestTicketPriority::scheduled, "scheduled", nullptr},
    {RequestTicketPriority::urgent, "urgent", nullptr},
};

// The two texts differ for external: it prints as "external" but travels as "support".
constexpr RequestTicketEnumRow<WorkRequestLane> kTicketEnumLaneRows[] = {
    {WorkRequestLane::internal, "internal", "internal"},
    {WorkRequestLane::external, "external", "support"},
};

constexpr RequestTicketEnumRow<WorkRequestVerb> kTicketEnumVerbRows[] = {
    {WorkRequestVerb::approve, "approve", "approve"},
    {WorkRequestVerb::revise, "revise", "revise"},
    {WorkRequestVerb::reject, "reject", "reject"},
    {WorkRequestVerb::accept, "accept", "accept"},
};

constexpr RequestTicketEnumRow<RequestTicketFieldType> kTicketEnumFieldTypeRows[] = {
    {RequestTicketFieldType::text, "text", "text"},
    {RequestTicketFieldType::textarea, "textarea", "textarea"},
    {RequestTicketFieldType::number, "number", "number"},
    {RequestTicketFieldType::date, "date", "date"},
    {RequestTicketFieldType::select, "select", "select"},
    {RequestTicketFieldType::radio, "radio", "radio"},
    {RequestTicketFieldType::checkbox, "checkbox", "checkbox"},
    {RequestTicketFieldType::attachment, "attachment", "attachment"},
};

constexpr RequestTicketEnumRow<RequestTicketCatalogue> kTicketEnumCatalogueRows[] = {
    {RequestTicketCatalogue::internal, "internal", nullptr},
    {RequestTicketCatalogue::external, "external", nullptr},
};

// The code names have no underscore but the wire texts do: "default_1" is read as default1, while
// "default1" is not recognised.
constexpr RequestTicketEnumRow<RequestTicketLayout> kTicketEnumLayoutRows[] = {
    {RequestTicketLayout::default1, "default1", "default_1"},
    {RequestTicketLayout::default2, "default2", "default_2"},
    {RequestTicketLayout::standard, "standard", nullptr},
};

constexpr RequestTicketEnumRow<RecordCommentKind> kTicketEnumCommentKindRows[] = {
    {RecordCommentKind::workRequest, "workRequest", nullptr},
    {RecordCommentKind::task, "task", nullptr},
};

// The unknown row has no wire text; it stands for whatever the server sends besides the other two.
constexpr RequestTicketEnumRow<RecordHistoryAction> kTicketEnumHistoryActionRows[] = {
    {RecordHistoryAction::created, "created", "created"},
    {RecordHistoryAction::edited, "edited", "edited"},
    {RecordHistoryAction::unknown, "unknown", nullptr},
};

constexpr RequestTicketEnumRow<TicketViewMode> kTicketEnumViewModeRows[] = {
    {TicketViewMode::lists, "lists", nullptr},
    {TicketViewMode::column, "column", nullptr},
    {TicketViewMode::table, "table", nullptr},
};

using RequestTicketText = const QString& (RequestTicketTexts::*)() const;

// Pointers to the text getters rather than the texts themselves, so a title is looked up in
// whichever translation the caller passes.
constexpr RequestTicketText kTicketStatusTitles[] = {
    &RequestTicketTexts::request_ticket_status_in_review,
    &RequestTicketTexts::request_ticket_status_accepted,
    &RequestTicketTexts::request_ticket_status_awaiting_revision,
    &RequestTicketTexts::request_ticket_status_approved,
    &RequestTicketTexts::request_ticket_status_rejected,
    &RequestTicketTexts::request_ticket_status_task_open,
    &RequestTicketTexts::request_ticket_status_task_done,
    &RequestTicketTexts::request_ticket_status_closed,
};

constexpr RequestTicketText kTicketLaneTitles[] = {
    &RequestTicketTexts::request_ticket_lane_pending,
    &RequestTicketTexts::request_ticket_lane_todo,
    &RequestTicketTexts::request_ticket_lane_ongoing,
    &RequestTicketTexts::request_ticket_lane_completed,
    &RequestTicketTexts::request_ticket_lane_rejected,
};

// The wire text plays no part in the title, so a label can change without touching what is sent to
// the server.
constexpr RequestTicketText kTicketPriorityTitles[] = {
    &RequestTicketTexts::request_ticket_priority_low,
    &RequestTicketTexts::request_ticket_priority_medium,
    &RequestTicketTexts::request_ticket_priority_high,
    &RequestTicketTexts::request_ticket_priority_urgent,
};

constexpr RequestTicketText kTicketChoiceTitles[] = {
    &RequestTicketTexts::request_ticket_choice_normal,
    &RequestTicketTexts::request_ticket_choice_scheduled,
    &RequestTicketTexts::request_ticket_choice_urgent,
};

// The titles are in declaration order, so a value indexes its own.
template <class E, std::size_t N>
QString ticketEnumTitle(const RequestTicketText (&titles)[N], E value,
                        const AppLocalizations& texts) {
    // The brackets around the member pointer expression are needed because a call binds tighter
    // than the .* operator. For awaitingRevision the index is 2, so the third getter runs and its
    // text is returned by value.
    return (texts.requestTicketTexts().*titles[static_cast<std::size_t>(value)])();
}

} // namespace

QString WorkRequestStatusApi::localizedTitle(WorkRequestStatus status,
                                             const AppLocalizations& texts) {
    return ticketEnumTitle(kTicketStatusTitles, status, texts);
}

QString WorkRequestBoardStatusApi::localizedTitle(WorkRequestBoardStatus lane,
                                                  const AppLocalizations& texts) {
    return ticketEnumTitle(kTicketLaneTitles, lane, texts);
}

QString WorkRequestPriorityApi::localizedTitle(WorkRequestPriority priority,
                                               const AppLocalizations& texts) {
    return ticketEnumTitle(kTicketPriorityTitles, priority, texts);
}

// Urgent is 2 in this enumeration but 3 in WorkRequestPriority, so the two title tables cannot
// stand in for each other.
QString RequestTicketPriorityChoiceApi::localizedTitle(RequestTicketPriority priority,
                                                       const AppLocalizations& texts) {
    return ticketEnumTitle(kTicketChoiceTitles, priority, texts);
}

// Each status row has a wire text, so the result is never empty. That must stay true for a new
// status.
QString WorkRequestStatusApi::apiValue(WorkRequestStatus status) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumStatusRows, status).wire);
}

// An unknown status is lost in reading: "on_hold" becomes inReview, and apiValue would then give
// "in_review".
WorkRequestStatus WorkRequestStatusApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumStatusRows, value).value_or(WorkRequestStatus::inReview);
}

QString WorkRequestBoardStatusApi::apiValue(WorkRequestBoardStatus lane) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumBoardStatusRows, lane).wire);
}

// Callers that must tell a missing lane from pending have to test for it before calling, as the
// status history reader does.
WorkRequestBoardStatus
WorkRequestBoardStatusApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumBoardStatusRows, value)
        .value_or(WorkRequestBoardStatus::pending);
}

QString WorkRequestPriorityApi::apiValue(WorkRequestPriority priority) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumPriorityRows, priority).wire);
}

// Medium is also the default of a new task request, so an unreadable priority ends up the same as
// one nobody chose.
WorkRequestPriority WorkRequestPriorityApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumPriorityRows, value).value_or(WorkRequestPriority::medium);
}

QString WorkRequestLaneApi::apiValue(WorkRequestLane lane) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumLaneRows, lane).wire);
}

QString WorkRequestVerbApi::apiValue(WorkRequestVerb verb) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumVerbRows, verb).wire);
}

// No fallback here, unlike the other readers: a default verb would show a decision that nobody
// took.
std::optional<WorkRequestVerb>
WorkRequestVerbApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumVerbRows, value);
}

QString RequestTicketFieldTypeApi::apiValue(RequestTicketFieldType type) {
    return QLatin1String(ticketEnumRowOf(kTicketEnumFieldTypeRows, type).wire);
}

// An unknown type becomes a plain text field, so the field is kept rather than dropped.
RequestTicketFieldType
RequestTicketFieldTypeApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumFieldTypeRows, value).value_or(RequestTicketFieldType::text);
}

// Reading is the only direction offered, since standard has no wire text to send.
RequestTicketLayout RequestTicketLayoutApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumLayoutRows, value).value_or(RequestTicketLayout::standard);
}

RecordHistoryAction RecordHistoryActionApi::fromApiValue(const std::optional<QString>& value) {
    return ticketEnumOfWire(kTicketEnumHistoryActionRows, value)
        .value_or(RecordHistoryAction::unknown);
}

namespace request_ticket_enums {

// The overloads are chosen by the argument type, but the type name is a plain literal, so it must
// be kept in step by hand when an enumeration is renamed.
QString toString(WorkRequestStatus value) {
    return ticketEnumPrinted("WorkRequestStatus", kTicketEnumStatusRows, value);
}
QString toString(WorkRequestBoardStatus value) {
    return ticketEnumPrinted("WorkRequestBoardStatus", kTicketEnumBoardStatusRows, value);
}
QString toString(WorkRequestPriority value) {
    return ticketEnumPrinted("WorkRequestPriority", kTicketEnumPriorityRows, value);
}
QString toString(RequestTicketPriority value) {
    return ticketEnumPrinted("RequestTicketPriority", kTicketEnumPriorityChoiceRows, value);
}
QString toString(WorkRequestLane value) {
    return ticketEnumPrinted("WorkRequestLane", kTicketEnumLaneRows, value);
}
QString toString(WorkRequestVerb value) {
    return ticketEnumPrinted("WorkRequestVerb", kTicketEnumVerbRows, value);
}
QString toString(RequestTicketFieldType value) {
    return ticketEnumPrinted("RequestTicketFieldType", kTicketEnumFieldTypeRows, value);
}
// Neither catalogue has a wire text, so printing is the only use of its table here.
QString toString(RequestTicketCatalogue value) {
    return ticketEnumPrinted("RequestTicketCatalogue", kTicketEnumCatalogueRows, value);
}
QString toString(RequestTicketLayout value) {
    return ticketEnumPrinted("RequestTicketLayout", kTicketEnumLayoutRows, value);
}
QString toString(RecordCommentKind value) {
    return ticketEnumPrinted("RecordCommentKind", kTicketEnumCommentKindRows, value);
}
QString toString(RecordHistoryAction value) {
    return ticketEnumPrinted("RecordHistoryAction", kTicketEnumHistoryActionRows, value);
}
// The view mode is likewise only printed from its table; no text is read back into it here.
QString toString(TicketViewMode value) {
    return ticketEnumPrinted("TicketViewMode", kTicketEnumViewModeRows, value);
}

} // namespace request_ticket_enums
