/*
 * Lets the user choose who a task goes to, with a switch, a row of radios and a target picker that
 * exists only while it is needed. User input is only reported through the Actions callbacks; the
 * block stores no chosen values itself. The owner answers by calling setValues, which shows or
 * hides the radios and creates, updates or drops the picker.
 */
#include "features/ticket_template/presentation/widgets/ticket_template_task_assign_block.h"

#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/widgets/audience_target_picker.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QVBoxLayout>

namespace {

constexpr TicketTemplateAssignee kTaskAssignees[] = {
    TicketTemplateAssignee::all, TicketTemplateAssignee::members, TicketTemplateAssignee::position,
    TicketTemplateAssignee::department};

QString taskAssigneeLabel(TicketTemplateAssignee assignee, const AppLocalizations& texts) {
    switch (assignee) {
    case TicketTemplateAssignee::all:
        return texts.ticketTemplateTexts().ticket_template_all_audiences();
    case TicketTemplateAssignee::members:
        return texts.ticketTemplateTexts().ticket_template_persons();
    case TicketTemplateAssignee::position:
        return texts.ticketTemplateTexts().ticket_template_position();
    case TicketTemplateAssignee::department:
        return texts.ticketTemplateTexts().ticket_template_department();
    }
    // Reached only by a value that has no case above, which gets an empty label.
    return {};
}

// The all choice also lands on members through the default, but setValues never builds a picker
// for it, so that result is not used there.
TicketTemplateAudience audienceOfAssignee(TicketTemplateAssignee assignee) {
    switch (assignee) {
    case TicketTemplateAssignee::position:
        return TicketTemplateAudience::position;
    case TicketTemplateAssignee::department:
        return TicketTemplateAudience::department;
    default:
        return TicketTemplateAudience::members;
    }
}

} // namespace

TicketTemplateTaskAssignBlock::TicketTemplateTaskAssignBlock(ProviderContainer& container,
                                                             Actions actions, QWidget* parent)
    : QWidget(parent), container_(container), actions_(std::move(actions)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    switch_ = new CommonSwitch(
        false,
        [this](bool on) {
            // Each callback is optional, and calling an empty std::function would throw.
            if (actions_.onSwitch) {
                actions_.onSwitch(on);
            }
        },
        this);
    switch_->setOnLabel(texts.ticketTemplateTexts().ticket_template_task_assign());
    switch_->setOffLabel(texts.ticketTemplateTexts().ticket_template_task_assign());
    column->addWidget(switch_, 0, Qt::AlignLeft);
    choices_ = new QWidget(this);
    auto* flow = new QuillToolbarFlow(choices_, 24);
    flow->setLineSpacing(8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const TicketTemplateAssignee assignee : kTaskAssignees) {
        auto* radio = new CommonRadio<TicketTemplateAssignee>(
            assignee, std::nullopt,
            [this](const TicketTemplateAssignee& chosen) {
                if (actions_.onAssignee) {
                    actions_.onAssignee(chosen);
                }
            },
            taskAssigneeLabel(assignee, texts), choices_);
        flow->addWidget(radio);
        radios_.append(radio);
    }
    column->addWidget(choices_);
    pickerSlot_ = new QVBoxLayout;
    pickerSlot_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pickerSlot_);
    // Matches the switch, which starts off, until the first setValues.
    choices_->hide();
}

QList<CommonRadio<TicketTemplateAssignee>*> TicketTemplateTaskAssignBlock::assigneeRadios() const {
    // isHidden reads the widget's own hidden flag, so the answer is right even before the window
    // is on screen, when isVisible would be false.
    return choices_->isHidden() ? QList<CommonRadio<TicketTemplateAssignee>*>() : radios_;
}

void TicketTemplateTaskAssignBlock::setValues(bool enabled, TicketTemplateAssignee assignee,
                                              const QStringList& targetIds) {
    switch_->setValue(enabled);
    choices_->setVisible(enabled);
    for (CommonRadio<TicketTemplateAssignee>* radio : std::as_const(radios_)) {
        radio->setGroupValue(assignee);
    }
    const bool wantsPicker = enabled && assignee != TicketTemplateAssignee::all;
    // A picker serves one audience, so a new assignee needs a new one. Going from position to
    // department finds pickerFor_ at position, drops that picker and builds another; position
    // again with other ids keeps it. With no picker yet, pickerFor_ is empty and differs from
    // every assignee.
    if (!wantsPicker || pickerFor_ != assignee) {
        if (picker_) {
            // Hidden at once because deleteLater waits for the event loop, and the old picker
            // would otherwise show beside its successor. Deferred deletion also keeps it alive if
            // this call began in its own onTargets callback.
            picker_->hide();
            picker_->deleteLater();
            picker_ = nullptr;
        }
        pickerFor_.reset();
    }
    if (!wantsPicker) {
        return;
    }
    if (picker_) {
        // Same audience, so only the ids are passed on and the widget the user is working in stays
        // in place.
        picker_->setSelectedIds(targetIds);
        return;
    }
    picker_ = new AudienceTargetPicker(
        container_, audienceOfAssignee(assignee), targetIds,
        [this](const QStringList& ids) {
            if (actions_.onTargets) {
                actions_.onTargets(ids);
            }
        },
        this);
    pickerFor_ = assignee;
    pickerSlot_->addWidget(picker_);
}
