/*
 * Lays the child out without margins and copies the live-updates value into degraded_ whenever its
 * listener runs.
 */
#include "shared/main_layout/live_updates_offline_banner.h"

#include "shared/main_layout/main_layout_providers.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

LiveUpdatesOfflineBanner::LiveUpdatesOfflineBanner(ProviderContainer& container, QWidget* child,
                                                   QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("liveUpdatesOfflineBanner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    // The callback captures the container by reference, so the container must outlive this
    // subscription.
    container.listen(
        liveUpdatesDegradedProvider, this,
        [this, &container] { degraded_ = container.read(liveUpdatesDegradedProvider); }, true);
}
