#pragma once

#include "features/organization_chart/domain/entities/department.h"
#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class CompanyMemberTypeAhead;
class CoreMemoryDepartmentDropdown;
class PositionMultiSelectDropdown;
class ProviderContainer;
class TicketTemplateEntryChip;

// The picker of one audience kind under its required caption: members, positions or
// departments. External clients pick nothing here and the picker takes no room.
class AudienceTargetPicker : public QWidget {
    Q_OBJECT
public:
    AudienceTargetPicker(ProviderContainer& container, TicketTemplateAudience audience,
                         const QStringList& selectedIds,
                         std::function<void(const QStringList&)> onChanged,
                         QWidget* parent = nullptr);

    // The owner's list after a change.
    void setSelectedIds(const QStringList& ids);

    CompanyMemberTypeAhead* memberPicker() const { return members_; }
    PositionMultiSelectDropdown* positionPicker() const { return positions_; }
    CoreMemoryDepartmentDropdown* departmentPicker() const { return departments_; }
    // The chips under the department picker, one per selected active department.
    QList<TicketTemplateEntryChip*> departmentChips() const { return departmentChips_; }

    QSize sizeHint() const override;

private:
    void rebuildDepartmentChips();

    TicketTemplateAudience audience_;
    QStringList selectedIds_;
    std::function<void(const QStringList&)> onChanged_;
    CompanyMemberTypeAhead* members_ = nullptr;
    PositionMultiSelectDropdown* positions_ = nullptr;
    CoreMemoryDepartmentDropdown* departments_ = nullptr;
    QList<Department> activeDepartments_;
    QWidget* chipRow_ = nullptr;
    QList<TicketTemplateEntryChip*> departmentChips_;
};
