#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class AudienceTargetPicker;
class CommonSwitch;
class ProviderContainer;
class QVBoxLayout;
template <typename T> class CommonRadio;

// Who a step's task (or a support ticket) goes to: the "Task Assign" switch and, while it is
// on, the four assignee choices and the picker of the chosen audience.
class TicketTemplateTaskAssignBlock : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(bool)> onSwitch;
        std::function<void(TicketTemplateAssignee)> onAssignee;
        std::function<void(const QStringList&)> onTargets;
    };

    TicketTemplateTaskAssignBlock(ProviderContainer& container, Actions actions,
                                  QWidget* parent = nullptr);

    // The owner's values after every change.
    void setValues(bool enabled, TicketTemplateAssignee assignee, const QStringList& targetIds);

    CommonSwitch* assignSwitch() const { return switch_; }
    // Empty while assignment is off.
    QList<CommonRadio<TicketTemplateAssignee>*> assigneeRadios() const;
    // Null while off or for "All".
    AudienceTargetPicker* targetPicker() const { return picker_; }

private:
    ProviderContainer& container_;
    Actions actions_;
    CommonSwitch* switch_;
    QWidget* choices_;
    QList<CommonRadio<TicketTemplateAssignee>*> radios_;
    QVBoxLayout* pickerSlot_;
    AudienceTargetPicker* picker_ = nullptr;
    std::optional<TicketTemplateAssignee> pickerFor_;
};
