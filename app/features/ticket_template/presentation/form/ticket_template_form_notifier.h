#pragma once

#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The template editor, keyed by the template it copies (none: a new template). A copied
// form follows the template's detail: every new value of the detail rebuilds the form from
// it, dropping unsaved edits; while the detail loads or has failed the form is blank and
// has no steps. Saving always creates a new template.
class TicketTemplateFormNotifier : public Notifier<TicketTemplateFormState> {
public:
    static constexpr char logName[] = "TicketTemplateFormNotifier";

    explicit TicketTemplateFormNotifier(std::optional<QString> templateId);

    // Request information.
    void setName(const QString& name);
    // Choosing the current kind does nothing; another kind reshapes the chain.
    void setKind(TicketTemplateKind kind);
    void toggleExternal();
    void addAttribute(TicketTemplateAttributeKind kind);
    void removeAttribute(const QString& id);
    void setAttribute(const TicketTemplateAttribute& attribute);
    void setAttributeEnabled(bool enabled);

    // Pages and errors.
    void goNext();
    void goBack();
    void clearError();

    // Approval chain. An unknown step id changes no step.
    void addApprovalStep();
    // Not the first step and not an expense step.
    void removeApprovalStep(const QString& stepId);
    void setAssigneeEnabled(bool enabled);
    void setAssignee(TicketTemplateAssignee assignee);
    void setAssigneeTargets(const QStringList& ids);
    void setStepApprovers(const QString& stepId, const QStringList& memberIds);
    void setStepApproveReasons(const QString& stepId,
                               const QList<TicketTemplateStepReason>& reasons);
    void setStepRejectReasons(const QString& stepId,
                              const QList<TicketTemplateStepReason>& reasons);
    void setStepTaskAssign(const QString& stepId, bool enabled);
    void setStepTaskAssignee(const QString& stepId, TicketTemplateAssignee assignee);
    void setStepTaskAssigneeTargets(const QString& stepId, const QStringList& ids);
    void setStepAttributeEnabled(const QString& stepId, bool enabled);
    void addStepAttribute(const QString& stepId, TicketTemplateAttributeKind kind);
    void setStepAttribute(const QString& stepId, const TicketTemplateAttribute& attribute);
    void removeStepAttribute(const QString& stepId, const QString& attributeId);

    // Creates the template. Nothing when it may not be saved or a save runs; nothing, and
    // the state untouched, when the form was closed meanwhile; nothing with `error` set when
    // the server refused.
    QCoro::Task<std::optional<TicketTemplate>> submit();

protected:
    TicketTemplateFormState build(Ref& ref) override;

private:
    QString nextId() const;
    void updateSteps(const QString& stepId,
                     const std::function<void(TicketTemplateApprovalStep&)>& change);
    void replaceSteps(QList<TicketTemplateApprovalStep> steps);

    std::optional<QString> templateId_;
};
