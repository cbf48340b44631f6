/*
 * Lays out the canvas in a padded column, creating it before the optional header bar because the
 * header takes the canvas as an argument.
 */
#include "features/business_infra/presentation/offered/business_infra_page.h"

#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "features/business_infra/presentation/widgets/business_infra_header_bar.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

BusinessInfraPage::BusinessInfraPage(ProviderContainer& container, bool showHeader, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("businessInfraPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    canvas_ = new BusinessInfraCanvas(container, container.timeSource(), this);
    if (showHeader) {
        header_ = new BusinessInfraHeaderBar(container, canvas_, this);
        column->addWidget(header_);
    }
    // The stretch of 1 gives the canvas the height the header leaves over. Without a header,
    // header_ stays null.
    column->addWidget(canvas_, 1);
}
