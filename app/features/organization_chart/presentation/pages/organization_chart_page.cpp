/*
 * Swaps between the empty state and the chart canvas inside one padded layout. A listener on
 * isOrganizationEmptyProvider drives the swap, and the constructor runs the same step once by hand
 * so the first view is right before any change arrives.
 */
#include "features/organization_chart/presentation/pages/organization_chart_page.h"

#include "features/organization_chart/presentation/organization_providers.h"
#include "features/organization_chart/presentation/widgets/organization_chart_canvas.h"
#include "features/organization_chart/presentation/widgets/organization_empty_state.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

OrganizationChartPage::OrganizationChartPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), empty_(new OrganizationEmptyState(container, this)) {
    setObjectName(QStringLiteral("organizationChartPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(empty_);
    container_.listen(isOrganizationEmptyProvider, this, [this] { apply(); });
    apply();
}

void OrganizationChartPage::apply() {
    const bool empty = container_.read(isOrganizationEmptyProvider);
    // The canvas is built on the first department and then kept, only hidden if the list empties
    // again.
    if (!empty && !canvas_) {
        canvas_ = new OrganizationChartCanvas(container_, this);
        layout()->addWidget(canvas_);
    }
    empty_->setVisible(empty);
    if (canvas_) {
        canvas_->setVisible(!empty);
    }
}
