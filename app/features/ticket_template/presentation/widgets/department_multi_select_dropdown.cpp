/*
 * Shows a searchable multi-select of departments by wrapping an AudienceMultiSelectDropdown and
 * feeding it from activeDepartmentsProvider. The selection callback is handed to the inner
 * dropdown untouched, and new selections from the owner are forwarded to it, so this class keeps
 * no copy of the ids.
 */
#include "features/ticket_template/presentation/widgets/department_multi_select_dropdown.h"

#include "features/organization_chart/presentation/organization_providers.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QVBoxLayout>

DepartmentMultiSelectDropdown::DepartmentMultiSelectDropdown(
    ProviderContainer& container, const QStringList& selectedIds,
    std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    dropdown_ = new AudienceMultiSelectDropdown(
        {}, selectedIds, std::move(onChanged),
        {.placeholder = texts.ticketTemplateTexts().ticket_template_select_department(),
         .searchHint = texts.ticketTemplateTexts().ticket_template_search_department(),
         .adaptivePlacement = true},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    // The dropdown starts with no options, so this listener is what fills it. It is registered
    // last because its callback uses dropdown_.
    container.listen(
        activeDepartmentsProvider, this,
        [this](const AsyncValue<QList<Department>>& departments) {
            dropdown_->setOptions(audience_selection::optionsOf(departments));
        },
        true);
}

void DepartmentMultiSelectDropdown::setSelectedIds(const QStringList& ids) {
    dropdown_->setSelectedIds(ids);
}
