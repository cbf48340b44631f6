/*
 * Keeps a column of step cards in line with the form notifier's state. Edits go one way, from a
 * widget's callback to the notifier, and come back through the listener as a new state for show().
 * That method reuses cards by step id, makes and drops them as steps come and go, and switches
 * between the add button and the assignee block by template kind.
 */
#include "features/ticket_template/presentation/widgets/approval_information_form.h"

#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/approval_step_card.h"
#include "features/ticket_template/presentation/widgets/ticket_template_dashed_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_task_assign_block.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

#include <QSet>

ApprovalInformationForm::ApprovalInformationForm(ProviderContainer& container,
                                                 std::optional<QString> templateId, QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* title =
        new QLabel(texts.ticketTemplateTexts().ticket_template_approval_information(), this);
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    column->addWidget(title);
    cardsLayout_ = new QVBoxLayout;
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    cardsLayout_->setSpacing(16);
    column->addLayout(cardsLayout_);
    addStep_ = new TicketTemplateDashedButton(
        texts.ticketTemplateTexts().ticket_template_add_more_steps(),
        [this] { container_.read(ticketTemplateFormProvider(templateId_)).addApprovalStep(); }, 44,
        this);
    column->addWidget(addStep_);
    assignee_ = new TicketTemplateTaskAssignBlock(
        container_,
        {.onSwitch =
             [this](bool on) {
                 container_.read(ticketTemplateFormProvider(templateId_)).setAssigneeEnabled(on);
             },
         .onAssignee =
             [this](TicketTemplateAssignee assignee) {
                 container_.read(ticketTemplateFormProvider(templateId_)).setAssignee(assignee);
             },
         .onTargets =
             [this](const QStringList& ids) {
                 container_.read(ticketTemplateFormProvider(templateId_)).setAssigneeTargets(ids);
             }},
        this);
    column->addWidget(assignee_);
    column->addStretch(1);
    // Subscribed last, because show() uses the cards layout, the add button and the assignee block
    // made above.
    container_.listen(
        ticketTemplateFormProvider(templateId_), this,
        [this](const TicketTemplateFormState& state) { show(state); }, true);
}

TicketTemplateDashedButton* ApprovalInformationForm::addStepButton() const {
    // isHidden() reads the button's own flag, which show() sets, so the answer holds even while
    // the whole page is off screen; isVisible() would be false then.
    return addStep_->isHidden() ? nullptr : addStep_;
}

TicketTemplateTaskAssignBlock* ApprovalInformationForm::assigneeBlock() const {
    return assignee_->isHidden() ? nullptr : assignee_;
}

void ApprovalInformationForm::show(const TicketTemplateFormState& state) {
    const bool support = state.kind == TicketTemplateKind::supportTicket;
    // shownKind_ starts empty, so the first state always enters here, with no cards to drop yet.
    if (shownKind_ != state.kind) {
        // A card is built for its kind: another kind builds every card anew.
        for (const QPointer<ApprovalStepCard>& card : std::as_const(cardsById_)) {
            if (card) {
                card->hide();
                card->deleteLater();
            }
        }
        cardsById_.clear();
        shownKind_ = state.kind;
    }
    QList<TicketTemplateApprovalStep> steps = state.approvalSteps;
    // Only the displayed copy is cut: with three steps in the state, a support ticket shows the
    // first and the other two stay in the state.
    if (support && steps.size() > 1) {
        steps = steps.mid(0, 1);
    }
    QSet<QString> kept;
    QList<ApprovalStepCard*> order;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const TicketTemplateApprovalStep& step = steps.at(i);
        kept.insert(step.id);
        // Looking up by id, not by position, lets a card keep its widgets when its step moves. A
        // QPointer that has gone null counts as missing, and the card is made again.
        QPointer<ApprovalStepCard> card = cardsById_.value(step.id);
        if (!card) {
            card = new ApprovalStepCard(container_, templateId_, step, state.kind, this);
            cardsById_.insert(step.id, card);
        }
        // In a request form with steps manual, manual, expense, only the second gets a remove
        // button: the first is at index 0 and the third has an expense origin.
        const bool removable = !support && !step.expenseOrigin && i > 0;
        card->show(step, int(i) + 1, removable);
        order.append(card);
    }
    // Drops the cards whose step is no longer in the state. erase() returns the next iterator, so
    // the loop advances by itself only when it keeps an entry.
    for (auto it = cardsById_.begin(); it != cardsById_.end();) {
        if (!kept.contains(it.key())) {
            if (it.value()) {
                // A card's own remove tap may still be running.
                it.value()->hide();
                // Hiding frees the card's place in the layout at once, while deletion waits for
                // the event loop.
                it.value()->deleteLater();
            }
            it = cardsById_.erase(it);
        } else {
            ++it;
        }
    }
    // Cards are laid out again only if the sequence of pointers changed; plain value edits leave
    // the layout alone. Going from A, C to A, B, C takes them all out and adds them in order,
    // since just appending the new card would give A, C, B.
    if (order != shown_) {
        for (ApprovalStepCard* card : std::as_const(order)) {
            cardsLayout_->removeWidget(card);
        }
        for (ApprovalStepCard* card : std::as_const(order)) {
            cardsLayout_->addWidget(card);
            card->setVisible(true);
        }
        // Replaced in the same pass that schedules dropped cards for deletion, so cards() does not
        // hand out pointers to them afterwards.
        shown_ = order;
    }
    addStep_->setVisible(!support);
    assignee_->setVisible(support);
    if (support) {
        assignee_->setValues(state.assigneeEnabled, state.assignee, state.assigneeTargetIds);
    }
}
