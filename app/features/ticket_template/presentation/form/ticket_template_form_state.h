#pragma once

#include "features/ticket_template/domain/entities/save_ticket_template_request.h"
#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"
#include "features/ticket_template/domain/entities/ticket_template_attribute.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppLocalizations;

// The two pages of the template editor.
enum class TicketTemplateFormStep { request, approval };

// What stops the administrator, in the order checked.
enum class TicketTemplateBlocker {
    nameRequired,
    approveReasonRequired,
    rejectReasonRequired,
    attributeIncomplete,
    stepsRequired,
    stepApproversRequired,
    assigneeTargetRequired,
    taskAssigneeRequired,
};

// A blocker with the number of the step it concerns (from 1, expense steps counted).
struct TicketTemplateBlock {
    TicketTemplateBlocker blocker = TicketTemplateBlocker::nameRequired;
    std::optional<int> stepNo;

    // The blocker's text, then " — Step n" when there is a step number.
    QString localizedMessage(const AppLocalizations& texts) const;

    bool operator==(const TicketTemplateBlock&) const = default;
};

// Makes a fresh local id for a new step.
using TicketTemplateIdMaker = std::function<QString()>;

struct TicketTemplateFormStateChanges;

// The editor's content. Values only: every change makes a new state with new lists.
struct TicketTemplateFormState {
    TicketTemplateFormStep step = TicketTemplateFormStep::request;
    // As typed; trimmed only when checked or saved.
    QString name;
    bool isExternal = false;
    TicketTemplateKind kind = TicketTemplateKind::requestForm;
    // Support templates: raised tickets go to chosen handlers.
    bool assigneeEnabled = false;
    TicketTemplateAssignee assignee = TicketTemplateAssignee::all;
    QStringList assigneeTargetIds;
    bool attributeEnabled = false;
    // Kept while `attributeEnabled` is off.
    QList<TicketTemplateAttribute> attributes;
    // Expense steps included.
    QList<TicketTemplateApprovalStep> approvalSteps;
    bool isSubmitting = false;
    std::optional<QString> error;

    // The blank state has no steps; a new form adds one.
    static TicketTemplateFormState blank() { return {}; }
    // A copy of a saved template; its first step falls back to the template-level reasons
    // where it has none of its own.
    static TicketTemplateFormState fromDetail(const TicketTemplateDetail& detail);

    // A given field replaces its value; `clearError` drops the error whatever is given.
    TicketTemplateFormState copyWith(const TicketTemplateFormStateChanges& changes) const;

    // The steps validated and saved: for a support ticket the first step alone, stripped of
    // what support tickets do not use.
    QList<TicketTemplateApprovalStep> effectiveSteps() const;
    std::optional<TicketTemplateBlock> requestBlocker() const;
    std::optional<TicketTemplateBlock> approvalBlocker() const;
    bool canLeaveRequestStep() const { return !requestBlocker(); }
    bool canSubmit() const { return !requestBlocker() && !approvalBlocker(); }
    // The request blocker whatever the page; the approval blocker on the approval page only.
    std::optional<TicketTemplateBlock> blocker() const;
    SaveTicketTemplateRequest toRequest() const;

    bool operator==(const TicketTemplateFormState&) const = default;
};

struct TicketTemplateFormStateChanges {
    std::optional<TicketTemplateFormStep> step;
    std::optional<QString> name;
    std::optional<bool> isExternal;
    std::optional<TicketTemplateKind> kind;
    std::optional<bool> assigneeEnabled;
    std::optional<TicketTemplateAssignee> assignee;
    std::optional<QStringList> assigneeTargetIds;
    std::optional<bool> attributeEnabled;
    std::optional<QList<TicketTemplateAttribute>> attributes;
    std::optional<QList<TicketTemplateApprovalStep>> approvalSteps;
    std::optional<bool> isSubmitting;
    std::optional<QString> error;
    bool clearError = false;
};

namespace ticket_template_steps {
// A new step: decide mode, nothing chosen, the task going to anybody.
TicketTemplateApprovalStep newStep(const QString& id);
TicketTemplateApprovalStep newExpenseStep(const QString& id);
// The chain a kind keeps of `steps`: a support ticket its first step only, a request form
// all of them; either gets one new step when there is none.
QList<TicketTemplateApprovalStep> chainForKind(TicketTemplateKind kind,
                                               const QList<TicketTemplateApprovalStep>& steps,
                                               const TicketTemplateIdMaker& makeId);
// Every step with a purchase-request reason followed by exactly one expense step (the one
// already there keeps its id); no other expense step survives.
QList<TicketTemplateApprovalStep> withExpenseSteps(const QList<TicketTemplateApprovalStep>& steps,
                                                   const TicketTemplateIdMaker& makeId);
} // namespace ticket_template_steps
