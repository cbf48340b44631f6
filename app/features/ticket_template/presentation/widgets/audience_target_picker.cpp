/*
 * Lets the user pick the targets of an audience, with one selection control suited to its kind:
 * members, positions or departments. Every choice is reported as a list of ids through onChanged_,
 * while selectedIds_ changes only when the caller passes a selection to setSelectedIds().
 * Departments also get a row of removable chips, rebuilt from the active departments and the
 * selection whenever either changes.
 */
#include "features/ticket_template/presentation/widgets/audience_target_picker.h"

#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/conversation/presentation/core_memory/widgets/core_memory_department_dropdown.h"
#include "features/member/presentation/offered/company_member_type_ahead.h"
#include "features/organization_chart/presentation/organization_providers.h"
#include "features/ticket_template/presentation/widgets/position_multi_select_dropdown.h"
#include "features/ticket_template/presentation/widgets/ticket_template_entry_chip.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"

#include <QVBoxLayout>

AudienceTargetPicker::AudienceTargetPicker(ProviderContainer& container,
                                           TicketTemplateAudience audience,
                                           const QStringList& selectedIds,
                                           std::function<void(const QStringList&)> onChanged,
                                           QWidget* parent)
    : QWidget(parent), audience_(audience), selectedIds_(selectedIds),
      onChanged_(std::move(onChanged)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // An external client has no targets to pick: the picker stays without label or control and
    // collapses to zero height, matching sizeHint().
    if (audience == TicketTemplateAudience::externalClient) {
        setFixedHeight(0);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    column->addWidget(new TicketTemplateFieldLabel(
        TicketTemplateAudienceDisplay::localizedTargetLabel(audience, texts), true, QFont::Medium,
        this));
    // Captures the picker and is copied into the child controls, which are its children. It does
    // not store the ids, so the caller has to hand them back through setSelectedIds().
    const auto report = [this](const QStringList& ids) {
        if (onChanged_) {
            onChanged_(ids);
        }
    };
    switch (audience) {
    case TicketTemplateAudience::members:
        members_ = new CompanyMemberTypeAhead(
            container, selectedIds,
            [report](const QList<CompanyMember>& chosen) {
                QStringList ids;
                for (const CompanyMember& member : chosen) {
                    ids.append(member.id);
                }
                report(ids);
            },
            {.width = std::nullopt}, this);
        column->addWidget(members_);
        break;
    case TicketTemplateAudience::position:
        positions_ = new PositionMultiSelectDropdown(container, selectedIds, report, this);
        column->addWidget(positions_);
        break;
    case TicketTemplateAudience::department:
        departments_ = new CoreMemoryDepartmentDropdown(
            container, selectedIds, report,
            {.showSearch = true, .showSelectAll = true, .adaptivePlacement = true}, this);
        column->addWidget(departments_);
        container.listen(
            activeDepartmentsProvider, this,
            [this](const AsyncValue<QList<Department>>& value) {
                // While loading or after a failure the list is empty, so the chips disappear
                // although the ids stay selected; they return with the next loaded value.
                activeDepartments_ = value.hasValue() && !value.isLoading() && !value.hasError()
                                         ? value.value()
                                         : QList<Department>();
                rebuildDepartmentChips();
            },
            true);
        break;
    case TicketTemplateAudience::externalClient:
        break;
    }
}

void AudienceTargetPicker::setSelectedIds(const QStringList& ids) {
    if (ids == selectedIds_) {
        return;
    }
    // Stored before the chips are rebuilt, because rebuildDepartmentChips() reads the selection
    // from this member.
    selectedIds_ = ids;
    if (members_) {
        members_->setSelectedIds(ids);
    }
    if (positions_) {
        positions_->setSelectedIds(ids);
    }
    if (departments_) {
        departments_->setSelectedIds(ids);
        rebuildDepartmentChips();
    }
}

QSize AudienceTargetPicker::sizeHint() const {
    if (audience_ == TicketTemplateAudience::externalClient) {
        return {0, 0};
    }
    return QWidget::sizeHint();
}

void AudienceTargetPicker::rebuildDepartmentChips() {
    if (chipRow_) {
        // A chip's own tap may have led here: its row goes once that tap is over.
        chipRow_->hide();
        chipRow_->deleteLater();
        // Deletion is deferred and the method may return early below, so the pointer is cleared at
        // once; a later rebuild must not touch the old row.
        chipRow_ = nullptr;
    }
    departmentChips_.clear();
    // The pointers refer to elements of activeDepartments_ and hold only while that list is
    // unchanged, which is the case within this method.
    QList<const Department*> shown;
    // Chips follow the department list, not the selection. With d1, d2, d3 active and d3, d1, d9
    // selected, the chips are d1 and d3; d9 gets none but remains selected.
    for (const Department& department : activeDepartments_) {
        if (selectedIds_.contains(department.id)) {
            shown.append(&department);
        }
    }
    if (shown.isEmpty()) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    chipRow_ = new QWidget(this);
    auto* flow = new QuillToolbarFlow(chipRow_, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Department* department : shown) {
        // The id is copied into the callback, since the department pointer may be stale by the
        // time of the tap. The selection is read at that moment, so ids without a chip, such as d9
        // above, are kept in the reported list.
        auto* chip = new TicketTemplateEntryChip(
            department->name, texts.delete_item(),
            [this, id = department->id] {
                QStringList next = selectedIds_;
                next.removeAll(id);
                if (onChanged_) {
                    onChanged_(next);
                }
            },
            chipRow_);
        flow->addWidget(chip);
        departmentChips_.append(chip);
    }
    // Added last, so the row sits below the dropdown; with nothing to show, no row is created and
    // no gap remains.
    static_cast<QVBoxLayout*>(layout())->addWidget(chipRow_);
}
