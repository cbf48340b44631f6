#pragma once

#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonOutlinedButton;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class TicketTemplatePaneHeader;
class TicketTemplateStepper;

// Creating a template in two steps on the blank editor: the pane header (its close discards
// the entries without asking), the stepper, the current step's section and the footer with
// the blocker's text, "Back", and "Next" or "Create".
class TicketTemplateFormPage : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateFormPage(ProviderContainer& container, QWidget* parent = nullptr);

    TicketTemplatePaneHeader* header() const { return header_; }
    TicketTemplateStepper* stepper() const { return stepper_; }
    // The request or the approval section.
    QWidget* section() const { return section_; }
    // Null when nothing blocks.
    QLabel* blockerLabel() const;
    // Null on the request step.
    CommonOutlinedButton* backButton() const;
    // "Next" or "Create".
    CommonButton* mainButton() const { return main_; }

    static constexpr int kCardMaxWidth = 700;

private:
    void show(const TicketTemplateFormState& state);
    void showError(const std::optional<QString>& error);
    QCoro::Task<void> save();

    ProviderContainer& container_;
    TicketTemplatePaneHeader* header_;
    TicketTemplateStepper* stepper_;
    QVBoxLayout* sectionSlot_;
    QWidget* section_ = nullptr;
    std::optional<TicketTemplateFormStep> shownStep_;
    QLabel* blocker_;
    CommonOutlinedButton* back_;
    CommonButton* main_;
    std::optional<QString> lastError_;
};
