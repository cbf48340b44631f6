/*
 * Builds the form that chooses whom a template is for, and the button that saves the choice. Once
 * the template's detail has loaded, the body is built and subscribes to the form state of the same
 * template id. Check boxes and pickers write to that form's notifier, and the new state returns to
 * showTargets, which either updates the pickers in place or remakes the rows. The confirm button
 * holds no pointer to the form: both meet in the provider for the template id, from which the
 * button takes its enabled state, its saving state and its errors.
 */
#include "features/ticket_template/presentation/assign_control/template_for_form.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/position_multi_select_dropdown.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The kinds that get a row, in the order shown. An external client is left out, so this form
// offers no check box for it.
constexpr TicketTemplateAudience kTemplateForKinds[] = {TicketTemplateAudience::members,
                                                        TicketTemplateAudience::position,
                                                        TicketTemplateAudience::department};

} // namespace

QString templateForAudienceLabel(TicketTemplateAudience kind) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(nullptr);
    // There is no default case, so a compiler that checks switches can point out a kind added
    // later. The empty string at the end covers a value outside the enumeration.
    switch (kind) {
    case TicketTemplateAudience::members:
        return texts.ticketTemplateTexts().ticket_template_person();
    case TicketTemplateAudience::position:
        return texts.ticketTemplateTexts().ticket_template_position();
    case TicketTemplateAudience::department:
        return texts.ticketTemplateTexts().ticket_template_department();
    case TicketTemplateAudience::externalClient:
        return texts.ticketTemplateTexts().ticket_template_external_client();
    }
    return {};
}

TemplateForForm::TemplateForForm(ProviderContainer& container, QString templateId, bool scrollable,
                                 QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)),
      scrollable_(scrollable) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new AsyncValueWidget(this);
    view_->setSkipLoadingOnReload(true);
    view_->setOnRetry([this] { container_.invalidate(ticketTemplateDetailProvider(templateId_)); });
    layout->addWidget(view_);
    // The detail acts as a gate: the builder ignores its value, and the rows take their data from
    // the form provider. A failed load can be retried through the handler set above.
    container_.listen(
        ticketTemplateDetailProvider(templateId_), view_,
        [this](const AsyncValue<TicketTemplateDetail>& detail) {
            view_->setValue<TicketTemplateDetail>(
                detail, [this](const TicketTemplateDetail&) { return buildBody(); });
        },
        true);
}

// Can run again whenever a new detail value arrives, so it starts from nothing: new layout, empty
// maps and a new subscription tied to the new body.
QWidget* TemplateForForm::buildBody() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template_for(), true, QFont::DemiBold));
    // These maps point at widgets of an earlier body, which must not be reached once that body is
    // replaced.
    checks_.clear();
    pickers_.clear();
    pickerSetters_.clear();
    rows_ = new QVBoxLayout;
    rows_->setSpacing(12);
    column->addLayout(rows_);
    column->addStretch(1);
    // Forgetting the shown targets forces the first showTargets call to fill the new layout.
    // Otherwise unchanged targets would compare equal, return early and leave the body without
    // rows.
    shown_.reset();
    // Only the targets matter to the rows; a save's flags do not rebuild them.
    container_.listen(
        ticketAssignControlFormProvider(templateId_), body,
        [this](const TicketAssignControlFormState& state) { showTargets(state.audienceTargets); },
        true);
    if (!scrollable_) {
        return body;
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    return scroll;
}

// Has three outcomes. Equal targets do nothing; the same kinds with other ids only update the
// pickers; a different set of kinds remakes the rows. Going from members [a] to members [a, b]
// keeps the rows, while adding department to that remakes them.
void TemplateForForm::showTargets(const AudienceTargets& targets) {
    if (!rows_ || shown_ == targets) {
        return;
    }
    // Must be worked out before shown_ is overwritten. Kinds are compared position by position, so
    // the same kinds in another order count as a change, and so does the first call, when nothing
    // has been shown yet.
    const bool sameKinds = [&] {
        if (!shown_ || shown_->size() != targets.size()) {
            return false;
        }
        for (qsizetype i = 0; i < targets.size(); ++i) {
            if (shown_->at(i).first != targets.at(i).first) {
                return false;
            }
        }
        return true;
    }();
    // Stored before any picker is touched, so a call that comes back in with the same targets
    // while the pickers are being updated returns at the top.
    shown_ = targets;
    // A picker reports into the state it shows: only a ticked or unticked kind remakes rows,
    // so an open picker is never torn down under the pointer.
    if (sameKinds && !rows_->isEmpty()) {
        // A kind that has no row here, such as an external client, has no setter and is passed
        // over.
        for (const auto& [kind, ids] : targets) {
            if (const auto setter = pickerSetters_.constFind(int(kind));
                setter != pickerSetters_.cend()) {
                (*setter)(ids);
            }
        }
        return;
    }
    // The setters hold raw pointers to the pickers, so they are dropped before the widgets they
    // point at.
    pickerSetters_.clear();
    checks_.clear();
    pickers_.clear();
    // takeAt hands over the layout item but not its widget, so both need removing, and the widget
    // has to be read before the item is deleted. The widget goes by deleteLater because this may
    // be running inside the tick handler of a check box in one of these rows.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    TicketAssignControlFormNotifier& form =
        container_.read(ticketAssignControlFormProvider(templateId_));
    const TicketAssignControlFormState& state = form.state();
    for (const TicketTemplateAudience kind : kTemplateForKinds) {
        // Absent and empty differ. No value means the kind is unticked and gets no picker; an
        // empty list means it is ticked with nobody chosen yet, and the picker is still shown.
        const std::optional<QStringList> ids = state.targetsOf(kind);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("templateForRow"));
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(8);
        auto* label = new QLabel(templateForAudienceLabel(kind));
        applyTextStyle(label, appTextTheme(label).bodyMedium);
        // The tick only asks the notifier to change. The picker appears or goes when the new state
        // reaches showTargets and the set of kinds differs.
        const auto toggle = [this, kind] {
            container_.read(ticketAssignControlFormProvider(templateId_)).toggleAudience(kind);
        };
        auto* check = new CommonCheckBox(ids.has_value(), toggle, label, row);
        checks_.insert(int(kind), check);
        check->setAccessibleName(label->text());
        rowColumn->addWidget(check, 0, Qt::AlignLeft);
        if (ids) {
            auto* picked = new QWidget(row);
            picked->setObjectName(QStringLiteral("templateForPicker"));
            pickers_.insert(int(kind), picked);
            auto* pickedColumn = new QVBoxLayout(picked);
            pickedColumn->setContentsMargins(32, 0, 0, 0);
            pickedColumn->setSpacing(6);
            pickedColumn->addWidget(new TicketTemplateFieldLabel(templateForAudienceLabel(kind),
                                                                 true, QFont::Medium, picked));
            // Captures the kind by value because the picker calls this long after the loop has
            // moved on. It hands over the complete choice for the kind, not the difference, and
            // the resulting state keeps the same kinds, so the row survives.
            const auto report = [this, kind](const QStringList& chosen) {
                container_.read(ticketAssignControlFormProvider(templateId_))
                    .setAudienceTargets(kind, chosen);
            };
            switch (kind) {
            case TicketTemplateAudience::members: {
                // This picker reports whole members, while the other two report ids and can take
                // the callback directly. The ids are collected here in the order the members
                // arrive.
                auto* members = new CompanyMemberTypeAhead(
                    container_, *ids,
                    [report](const QList<CompanyMember>& members) {
                        QStringList chosen;
                        for (const CompanyMember& member : members) {
                            chosen.append(member.id);
                        }
                        report(chosen);
                    },
                    {.width = std::nullopt}, picked);
                pickedColumn->addWidget(members);
                pickerSetters_.insert(int(kind), [members](const QStringList& chosen) {
                    members->setSelectedIds(chosen);
                });
                break;
            }
            case TicketTemplateAudience::position: {
                auto* positions = new PositionMultiSelectDropdown(container_, *ids, report, picked);
                pickedColumn->addWidget(positions);
                pickerSetters_.insert(int(kind), [positions](const QStringList& chosen) {
                    positions->setSelectedIds(chosen);
                });
                break;
            }
            case TicketTemplateAudience::department: {
                auto* departments = new CoreMemoryDepartmentDropdown(
                    container_, *ids, report,
                    {.showSearch = true, .showSelectAll = true, .adaptivePlacement = true}, picked);
                pickedColumn->addWidget(departments);
                pickerSetters_.insert(int(kind), [departments](const QStringList& chosen) {
                    departments->setSelectedIds(chosen);
                });
                break;
            }
            // Never reached from the loop, as kTemplateForKinds does not contain this kind; it
            // completes the switch.
            case TicketTemplateAudience::externalClient:
                break;
            }
            rowColumn->addWidget(picked);
        }
        rows_->addWidget(row);
    }
}

// Gives null for a kind without a row, and for every kind until the rows have been built.
CommonCheckBox* TemplateForForm::checkBoxOf(TicketTemplateAudience kind) const {
    return checks_.value(int(kind));
}

// Gives null while the kind is unticked, since a picker is made only for a ticked one.
QWidget* TemplateForForm::pickerOf(TicketTemplateAudience kind) const {
    return pickers_.value(int(kind));
}

TemplateForConfirmButton::TemplateForConfirmButton(ProviderContainer& container,
                                                   std::optional<QString> templateId,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new CommonButton(AppLocalizations::orEnglish(parent).confirm(), this);
    button_->setButtonWidth(181);
    button_->setButtonHeight(46);
    layout->addWidget(button_);
    // Without an action the button is disabled.
    if (!templateId_) {
        return;
    }
    container_.listen(
        ticketAssignControlFormProvider(*templateId_), this,
        [this](const TicketAssignControlFormState& state) {
            // Set again at each notification, so the button follows the edits: a form that could
            // be saved but has no changes still passes false here. The saving state goes in
            // separately.
            bindSubmitButton(*button_, state.canSave() && state.hasChanges(), state.isSaving,
                             [this] { return press(); });
            // Comparing with the last error shows one toast per failure, even if other parts of
            // the state change while the error stands. Once clearError has emptied it, lastError_
            // becomes empty too, so the same error from a later save is shown again.
            if (state.error && state.error != lastError_) {
                const AppLocalizations& texts = AppLocalizations::orEnglish(this);
                AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *state.error));
                // Cleared after this notification so the state is not replaced while it is told.
                QPointer<TemplateForConfirmButton> self(this);
                QMetaObject::invokeMethod(
                    this,
                    [self] {
                        if (self) {
                            self->container_
                                .read(ticketAssignControlFormProvider(*self->templateId_))
                                .clearError();
                        }
                    },
                    Qt::QueuedConnection);
            }
            lastError_ = state.error;
        },
        true);
}

// Runs one save and reports success. A false result shows nothing here; an error carried by the
// form state is shown by the listener in the constructor.
QCoro::Task<void> TemplateForConfirmButton::press() {
    TicketAssignControlFormNotifier& form =
        container_.read(ticketAssignControlFormProvider(*templateId_));
    // The button can be destroyed while the save is awaited, so the code after co_await must not
    // touch this or its members. It goes through the guarded pointer, which then yields null, and
    // the toast does not depend on the button being there.
    QPointer<TemplateForConfirmButton> self(this);
    QCoro::Task<bool> saving = form.save();
    const bool saved = co_await saving;
    if (saved) {
        AppToast::show(AppLocalizations::orEnglish(self.data())
                           .ticketTemplateTexts()
                           .ticket_template_template_saved(),
                       {.isSuccess = true});
    }
}
