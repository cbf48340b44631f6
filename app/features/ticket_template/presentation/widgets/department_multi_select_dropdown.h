#pragma once

#include "features/ticket_template/presentation/widgets/audience_option.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class AudienceMultiSelectDropdown;
class ProviderContainer;

// The multi-select over the company's active departments, in their order; no options while
// they load or when they failed.
class DepartmentMultiSelectDropdown : public QWidget {
    Q_OBJECT
public:
    DepartmentMultiSelectDropdown(ProviderContainer& container, const QStringList& selectedIds,
                                  std::function<void(const QStringList&)> onChanged,
                                  QWidget* parent = nullptr);

    void setSelectedIds(const QStringList& ids);
    AudienceMultiSelectDropdown* dropdown() const { return dropdown_; }

private:
    AudienceMultiSelectDropdown* dropdown_;
};
