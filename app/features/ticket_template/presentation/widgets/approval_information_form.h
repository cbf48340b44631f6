#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ApprovalStepCard;
class ProviderContainer;
class QVBoxLayout;
class TicketTemplateDashedButton;
class TicketTemplateTaskAssignBlock;

// The second page of the template editor: one card per approval step (only the first for a
// support ticket), "Add More Approval Steps" for a request form, and a support ticket's
// assignee block. It edits the editor of `templateId` (none: a new template).
class ApprovalInformationForm : public QWidget {
    Q_OBJECT
public:
    ApprovalInformationForm(ProviderContainer& container, std::optional<QString> templateId,
                            QWidget* parent = nullptr);

    // In the order shown.
    QList<ApprovalStepCard*> cards() const { return shown_; }
    // Null for a support ticket.
    TicketTemplateDashedButton* addStepButton() const;
    // Null for a request form.
    TicketTemplateTaskAssignBlock* assigneeBlock() const;

private:
    void show(const TicketTemplateFormState& state);

    ProviderContainer& container_;
    std::optional<QString> templateId_;
    std::optional<TicketTemplateKind> shownKind_;
    QVBoxLayout* cardsLayout_;
    QHash<QString, QPointer<ApprovalStepCard>> cardsById_;
    QList<ApprovalStepCard*> shown_;
    TicketTemplateDashedButton* addStep_;
    TicketTemplateTaskAssignBlock* assignee_;
};
