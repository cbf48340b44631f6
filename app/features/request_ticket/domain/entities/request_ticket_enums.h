#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The enumerations of request tickets, their comments and histories. Declaration order is
// the order in which lists, tabs and filters offer the values. Readers compare wire texts
// exactly and fall back to the default each one names.

// The workflow status of a ticket.
enum class WorkRequestStatus {
    inReview,
    accepted,
    awaitingRevision,
    approved,
    rejected,
    taskOpen,
    taskDone,
    closed
};

// The board lane of a ticket or a task.
enum class WorkRequestBoardStatus { pending, todo, ongoing, completed, rejected };

// The priority of a ticket or a task.
enum class WorkRequestPriority { low, medium, high, urgent };

// The priority choice of the ticket and task forms; sent as a WorkRequestPriority.
enum class RequestTicketPriority { normal, scheduled, urgent };

// The kind filter of the ticket list: request-form tickets and support tickets.
enum class WorkRequestLane { internal, external };

// The decision recorded on an approval step.
enum class WorkRequestVerb { approve, revise, reject, accept };

enum class RequestTicketFieldType {
    text,
    textarea,
    number,
    date,
    select,
    radio,
    checkbox,
    attachment
};

// Which templates a ticket may be raised from: the company's own or those shared with it.
enum class RequestTicketCatalogue { internal, external };

// The form layout of a template.
enum class RequestTicketLayout { default1, default2, standard };

// The record a comment thread belongs to.
enum class RecordCommentKind { workRequest, task };

enum class RecordHistoryAction { created, edited, unknown };

// How the tickets page shows its tickets.
enum class TicketViewMode { lists, column, table };

struct WorkRequestStatusApi {
    static constexpr WorkRequestStatus values[] = {
        WorkRequestStatus::inReview,         WorkRequestStatus::accepted,
        WorkRequestStatus::awaitingRevision, WorkRequestStatus::approved,
        WorkRequestStatus::rejected,         WorkRequestStatus::taskOpen,
        WorkRequestStatus::taskDone,         WorkRequestStatus::closed};
    // "in_review", "awaiting_revision", …
    static QString apiValue(WorkRequestStatus status);
    // Any text but the other seven wire values, and nothing, is inReview.
    static WorkRequestStatus fromApiValue(const std::optional<QString>& value);
    // "In Review", "Accepted", "Awaiting Revision", …
    static QString localizedTitle(WorkRequestStatus status, const AppLocalizations& texts);
};

struct WorkRequestBoardStatusApi {
    static constexpr WorkRequestBoardStatus values[] = {
        WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo,
        WorkRequestBoardStatus::ongoing, WorkRequestBoardStatus::completed,
        WorkRequestBoardStatus::rejected};
    static QString apiValue(WorkRequestBoardStatus lane);
    // Exactly "todo", "ongoing", "completed" or "rejected"; anything else is pending.
    static WorkRequestBoardStatus fromApiValue(const std::optional<QString>& value);
    // "Pending", "To Do List" (in full), "Ongoing", "Completed", "Rejected".
    static QString localizedTitle(WorkRequestBoardStatus lane, const AppLocalizations& texts);
};

struct WorkRequestPriorityApi {
    static constexpr WorkRequestPriority values[] = {
        WorkRequestPriority::low, WorkRequestPriority::medium, WorkRequestPriority::high,
        WorkRequestPriority::urgent};
    static QString apiValue(WorkRequestPriority priority);
    // Exactly "low", "high" or "urgent"; anything else is medium.
    static WorkRequestPriority fromApiValue(const std::optional<QString>& value);
    // "Low", "Normal" (medium), "High", "Urgent".
    static QString localizedTitle(WorkRequestPriority priority, const AppLocalizations& texts);
};

struct RequestTicketPriorityChoiceApi {
    static constexpr RequestTicketPriority values[] = {RequestTicketPriority::normal,
                                                       RequestTicketPriority::scheduled,
                                                       RequestTicketPriority::urgent};
    // "Normal", "Scheduled", "Urgent".
    static QString localizedTitle(RequestTicketPriority priority, const AppLocalizations& texts);
};

struct WorkRequestLaneApi {
    static constexpr WorkRequestLane values[] = {WorkRequestLane::internal,
                                                 WorkRequestLane::external};
    // The ticket kind the list filter sends: "internal" or "support".
    static QString apiValue(WorkRequestLane lane);
};

struct WorkRequestVerbApi {
    static QString apiValue(WorkRequestVerb verb);
    // Nothing for any text but the four verbs: the step is undecided.
    static std::optional<WorkRequestVerb> fromApiValue(const std::optional<QString>& value);
};

struct RequestTicketFieldTypeApi {
    static QString apiValue(RequestTicketFieldType type);
    // Anything but the seven other type names, nothing included, is text.
    static RequestTicketFieldType fromApiValue(const std::optional<QString>& value);
};

struct RequestTicketLayoutApi {
    // "default_1" and "default_2"; anything else is standard.
    static RequestTicketLayout fromApiValue(const std::optional<QString>& value);
};

struct RecordHistoryActionApi {
    // "created" and "edited"; anything else is unknown.
    static RecordHistoryAction fromApiValue(const std::optional<QString>& value);
};

// Each value as "Type.value" ("WorkRequestLane.external"), for log lines and test output.
namespace request_ticket_enums {
QString toString(WorkRequestStatus value);
QString toString(WorkRequestBoardStatus value);
QString toString(WorkRequestPriority value);
QString toString(RequestTicketPriority value);
QString toString(WorkRequestLane value);
QString toString(WorkRequestVerb value);
QString toString(RequestTicketFieldType value);
QString toString(RequestTicketCatalogue value);
QString toString(RequestTicketLayout value);
QString toString(RecordCommentKind value);
QString toString(RecordHistoryAction value);
QString toString(TicketViewMode value);
} // namespace request_ticket_enums
