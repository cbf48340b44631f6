/*
 * Builds and updates the card for one approval step. The constructor decides from the kind and the
 * step's expense origin which parts exist, and the pointers of the others stay null. Each part's
 * callback sends the edit, with the step id, to the form notifier; the new values then arrive
 * through show(). Only the attribute builder comes and goes during the card's life. The card has
 * to be given to show() after construction, since the heading, the banner text and the remove
 * button's visibility are set there.
 */
#include "features/ticket_template/presentation/widgets/approval_step_card.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/attribute_type_builder.h"
#include "features/ticket_template/presentation/widgets/reason_list_editor.h"
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"
#include "features/ticket_template/presentation/widgets/ticket_template_remove_button.h"
#include "features/ticket_template/presentation/widgets/ticket_template_task_assign_block.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

ApprovalStepCard::ApprovalStepCard(ProviderContainer& container, std::optional<QString> formKey,
                                   const TicketTemplateApprovalStep& step, TicketTemplateKind kind,
                                   QWidget* parent)
    : QWidget(parent), container_(container), formKey_(std::move(formKey)), stepId_(step.id),
      kind_(kind) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const bool requestForm = kind == TicketTemplateKind::requestForm;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // A support ticket has a single step that cannot be removed, so it gets neither a heading nor
    // a remove button.
    if (requestForm) {
        auto* top = new QHBoxLayout;
        heading_ = new QLabel(this);
        applyTextStyle(heading_, appTextTheme(heading_).subtitle);
        QFont bold = heading_->font();
        bold.setBold(true);
        heading_->setFont(bold);
        top->addWidget(heading_, 1);
        remove_ = new TicketTemplateRemoveButton(
            texts.delete_item(), [this] { form().removeApprovalStep(stepId_); }, 18, this);
        top->addWidget(remove_);
        column->addLayout(top);
    }
    // An expense step explains itself with a banner and has no approver picker; other steps have
    // the picker and no banner. show() tests each pointer before using it.
    if (step.expenseOrigin) {
        // Left empty here because the text contains the step's number, which only show() knows.
        banner_ = new TicketTemplateNoticeBanner(QString(), true, this);
        column->addWidget(banner_);
    } else {
        approverLabel_ = new TicketTemplateFieldLabel(
            TicketTemplateKindDisplay::localizedApproverLabel(kind, texts), true, QFont::Medium,
            this);
        column->addWidget(approverLabel_);
        approvers_ = new CompanyMemberTypeAhead(
            container_, step.memberApproverIds(),
            [this](const QList<CompanyMember>& chosen) {
                // The notifier takes ids only, so the chosen members are reduced to theirs, in the
                // order given.
                QStringList ids;
                for (const CompanyMember& member : chosen) {
                    ids.append(member.id);
                }
                form().setStepApprovers(stepId_, ids);
            },
            {.width = std::nullopt}, this);
        column->addWidget(approvers_);
    }

    auto* attributeLabel = new QLabel(texts.ticketTemplateTexts().ticket_template_attribute_type());
    applyTextStyle(attributeLabel, appTextTheme(attributeLabel).labelLarge);
    attributeBox_ = new CommonCheckBox(
        step.attributeEnabled,
        [this] { form().setStepAttributeEnabled(stepId_, !attributeEnabled_); }, attributeLabel,
        this);
    column->addWidget(attributeBox_, 0, Qt::AlignLeft);
    // An empty layout that holds the builder's place between the check box and the parts below, so
    // a builder made later does not land at the end of the card.
    builderSlot_ = new QVBoxLayout;
    builderSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(builderSlot_);

    if (requestForm && !step.expenseOrigin) {
        // Chosen once, when the card is made; a later change of window size does not turn the row
        // into a column.
        const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
        auto* reasons = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        reasons->setSpacing(16);
        // The reason lists are handed over here only: show() passes no reasons, because the
        // editors hold their own rows while the user types.
        approve_ = new ReasonListEditor(
            texts.ticketTemplateTexts().ticket_template_approve_reason(), ReasonColumnTone::approve,
            step.approveReasons,
            [this](const QList<TicketTemplateStepReason>& list) {
                form().setStepApproveReasons(stepId_, list);
            },
            false, this);
        reject_ = new ReasonListEditor(
            texts.ticketTemplateTexts().ticket_template_reject_reason(), ReasonColumnTone::reject,
            step.rejectReasons,
            [this](const QList<TicketTemplateStepReason>& list) {
                form().setStepRejectReasons(stepId_, list);
            },
            false, this);
        // Side by side, the top alignment keeps the shorter editor at its own height instead of
        // stretching it to the taller one. Stacked, each simply fills its cell.
        reasons->addWidget(approve_, 1, desktop ? Qt::AlignTop : Qt::Alignment());
        reasons->addWidget(reject_, 1, desktop ? Qt::AlignTop : Qt::Alignment());
        column->addLayout(reasons);
    }
    // Covers expense steps as well as manual ones, unlike the reason editors above.
    if (requestForm) {
        taskAssign_ = new TicketTemplateTaskAssignBlock(
            container_,
            {.onSwitch = [this](bool on) { form().setStepTaskAssign(stepId_, on); },
             .onAssignee =
                 [this](TicketTemplateAssignee assignee) {
                     form().setStepTaskAssignee(stepId_, assignee);
                 },
             .onTargets =
                 [this](const QStringList& ids) {
                     form().setStepTaskAssigneeTargets(stepId_, ids);
                 }},
            this);
        column->addWidget(taskAssign_);
    }
}

TicketTemplateFormNotifier& ApprovalStepCard::form() const {
    // Read anew for each edit, for the key this card was made with; callers use the reference at
    // once and do not keep it.
    return container_.read(ticketTemplateFormProvider(formKey_));
}

TicketTemplateRemoveButton* ApprovalStepCard::removeButton() const {
    // Tests the button's own hidden flag, as set by show(), so the result does not depend on
    // whether the card is on screen.
    return remove_ && !remove_->isHidden() ? remove_ : nullptr;
}

// Can be called with every new state: it overwrites the bound values and creates or drops the
// builder only when the attribute switch has changed.
void ApprovalStepCard::show(const TicketTemplateApprovalStep& step, int number, bool removable) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (heading_) {
        heading_->setText(texts.ticketTemplateTexts().ticket_template_step() + QLatin1Char(' ') +
                          QString::number(number));
    }
    if (remove_) {
        remove_->setVisible(removable);
    }
    if (banner_) {
        banner_->setText(texts.ticketTemplateTexts().ticket_template_expense_banner_prefix() +
                         QString::number(number - 1) +
                         texts.ticketTemplateTexts().ticket_template_expense_banner_suffix());
    }
    if (approvers_) {
        approvers_->setSelectedIds(step.memberApproverIds());
    }
    // Must follow the state, since the check box's callback negates this field to work out the
    // next value.
    attributeEnabled_ = step.attributeEnabled;
    attributeBox_->setValue(step.attributeEnabled);
    if (!step.attributeEnabled) {
        if (builder_) {
            // Hidden at once, deleted from the event loop. Clearing the pointer makes builder()
            // return null and lets a later switch-on make a fresh builder from the step's
            // attributes.
            builder_->hide();
            builder_->deleteLater();
            builder_ = nullptr;
        }
    } else if (!builder_) {
        builder_ = new AttributeTypeBuilder(
            step.attributes,
            [this](TicketTemplateAttributeKind kind) { form().addStepAttribute(stepId_, kind); },
            [this](const QString& id) { form().removeStepAttribute(stepId_, id); },
            [this](const TicketTemplateAttribute& edited) {
                form().setStepAttribute(stepId_, edited);
            },
            this);
        builderSlot_->addWidget(builder_);
    } else {
        // The existing builder is updated in place, so adding or editing an attribute does not
        // replace the widget whose callback may have caused this state.
        builder_->setAttributes(step.attributes);
    }
    if (taskAssign_) {
        taskAssign_->setValues(step.taskAssign, step.taskAssignee, step.taskAssigneeTargetIds);
    }
}

void ApprovalStepCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainterPath path;
    // Inset by half a pixel so that the one-pixel border, which is centred on the path, stays
    // within the widget. At a width of 200 the path runs from 0.5 to 199.5 and the line covers 0
    // to 1 and 199 to 200.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, theme.colorScheme.surface);
    QColor border = theme.colorScheme.outlineVariant();
    border.setAlphaF(0.4);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}
