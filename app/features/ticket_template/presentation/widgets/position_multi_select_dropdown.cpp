/*
 * Offers the roles of roleOptionsProvider as a multi-select, with an AudienceMultiSelectDropdown
 * doing the display and selection work. Options flow in from the provider, picks flow out through
 * onChanged, and the owner's ids go straight to the inner dropdown, as this class stores none
 * itself.
 */
#include "features/ticket_template/presentation/widgets/position_multi_select_dropdown.h"

#include "features/role_permission/presentation/role_providers.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QVBoxLayout>

PositionMultiSelectDropdown::PositionMultiSelectDropdown(
    ProviderContainer& container, const QStringList& selectedIds,
    std::function<void(const QStringList&)> onChanged, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    dropdown_ = new AudienceMultiSelectDropdown(
        {}, selectedIds, std::move(onChanged),
        {.placeholder = texts.ticketTemplateTexts().ticket_template_select_position(),
         .searchHint = texts.ticketTemplateTexts().ticket_template_search_position(),
         .adaptivePlacement = true},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    // Each new provider state replaces the options through optionsOf(). dropdown_ has to exist by
    // now, since the callback uses it without a check.
    container.listen(
        roleOptionsProvider, this,
        [this](const AsyncValue<QList<RoleOption>>& roles) {
            dropdown_->setOptions(audience_selection::optionsOf(roles));
        },
        true);
}

void PositionMultiSelectDropdown::setSelectedIds(const QStringList& ids) {
    dropdown_->setSelectedIds(ids);
}
