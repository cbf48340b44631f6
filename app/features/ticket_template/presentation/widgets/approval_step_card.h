#pragma once

#include "features/ticket_template/domain/entities/ticket_template_approval_step.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QString>
#include <QWidget>

#include <optional>

class AttributeTypeBuilder;
class CommonCheckBox;
class CompanyMemberTypeAhead;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class ReasonListEditor;
class TicketTemplateFieldLabel;
class TicketTemplateFormNotifier;
class TicketTemplateNoticeBanner;
class TicketTemplateRemoveButton;
class TicketTemplateTaskAssignBlock;

// One step of the approval chain in the editor. Made once per step id and kind: its reason
// editors keep their own rows, so a card follows its step when others are inserted or
// removed, and only its number, its remove button and the bound values change.
class ApprovalStepCard : public QWidget {
    Q_OBJECT
public:
    ApprovalStepCard(ProviderContainer& container, std::optional<QString> formKey,
                     const TicketTemplateApprovalStep& step, TicketTemplateKind kind,
                     QWidget* parent = nullptr);

    // The step's place (from 1), whether it may be removed, and its values now.
    void show(const TicketTemplateApprovalStep& step, int number, bool removable);

    QString stepId() const { return stepId_; }
    // Null for a support ticket.
    QLabel* heading() const { return heading_; }
    // Null unless the step may be removed.
    TicketTemplateRemoveButton* removeButton() const;
    // Expense steps only.
    TicketTemplateNoticeBanner* expenseBanner() const { return banner_; }
    // Null for expense steps.
    CompanyMemberTypeAhead* approverPicker() const { return approvers_; }
    TicketTemplateFieldLabel* approverLabel() const { return approverLabel_; }
    CommonCheckBox* attributeCheckBox() const { return attributeBox_; }
    AttributeTypeBuilder* builder() const { return builder_; }
    // Null unless a request form's manual step.
    ReasonListEditor* approveReasons() const { return approve_; }
    ReasonListEditor* rejectReasons() const { return reject_; }
    // Null for a support ticket.
    TicketTemplateTaskAssignBlock* taskAssign() const { return taskAssign_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TicketTemplateFormNotifier& form() const;

    ProviderContainer& container_;
    std::optional<QString> formKey_;
    QString stepId_;
    TicketTemplateKind kind_;
    bool attributeEnabled_ = false;
    QLabel* heading_ = nullptr;
    TicketTemplateRemoveButton* remove_ = nullptr;
    TicketTemplateNoticeBanner* banner_ = nullptr;
    TicketTemplateFieldLabel* approverLabel_ = nullptr;
    CompanyMemberTypeAhead* approvers_ = nullptr;
    CommonCheckBox* attributeBox_ = nullptr;
    QVBoxLayout* builderSlot_ = nullptr;
    AttributeTypeBuilder* builder_ = nullptr;
    ReasonListEditor* approve_ = nullptr;
    ReasonListEditor* reject_ = nullptr;
    TicketTemplateTaskAssignBlock* taskAssign_ = nullptr;
};
