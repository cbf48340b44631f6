/*
 * Builds the standalone canvas page: a tour host wraps a scaffold, which holds the app bar with
 * its actions and the canvas page. Each action reaches the canvas through a weak pointer when it
 * is pressed, so the buttons keep no canvas state of their own. Connect mode comes from a provider
 * that drives the highlight of the connect button. Showing the page installs a leave guard on the
 * enclosing route, and that can only happen once the route can be found from this widget.
 */
#include "features/business_infra/presentation/offered/business_infra_full_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "core/tour/app_showcase.h"
#include "core/tour/tour_host.h"
#include "core/tour/tour_ids.h"
#include "core/tour/tour_keys_provider.h"
#include "features/business_infra/presentation/offered/business_infra_page.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/widgets/business_infra_action_button.h"
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

BusinessInfraFullPage::BusinessInfraFullPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("businessInfraFullPage"));
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    const BusinessInfraTexts& texts = l10n.businessInfraTexts();
    // False turns off the page's own header bar, because the app bar built below carries the
    // actions instead.
    page_ = new BusinessInfraPage(container, false);
    auto* scaffold = new CommonScaffold(page_);
    auto* bar = new CommonAppBar(texts.business_infra_title());
    bar->setContainer(&container);

    const QPointer<BusinessInfraPage> page(page_);
    // Wraps an action so that page and canvas are looked up at press time. If the page is gone or
    // has no canvas, the press does nothing.
    const auto onCanvas = [page](auto action) {
        return [page, action] {
            if (page && page->canvas()) {
                action(page->canvas());
            }
        };
    };
    const QString icons = QStringLiteral("assets/svgs/business_infra/");
    auto* add = new BusinessInfraActionButton(
        icons + QStringLiteral("plus.svg"), texts.business_infra_add_business(),
        onCanvas([](BusinessInfraCanvas* c) { c->addCardAtViewportCentre(); }));
    connect_ = new BusinessInfraActionButton(
        icons + QStringLiteral("link.svg"), texts.business_infra_connect(),
        onCanvas([](BusinessInfraCanvas* c) { c->toggleConnectMode(); }));
    auto* import = new BusinessInfraActionButton(
        icons + QStringLiteral("upload.svg"), texts.business_infra_import_md(),
        onCanvas([](BusinessInfraCanvas* c) { c->importFromMdFile(); }));
    auto* exportButton = new BusinessInfraActionButton(
        icons + QStringLiteral("download.svg"), texts.business_infra_export_md(),
        onCanvas([](BusinessInfraCanvas* c) { c->exportToMdFile(); }));
    exportButton->setIsPrimary(true);
    // The order here is the order on screen, and it must match the tour step names below, which
    // are paired with it by index.
    actions_ = {add, connect_, import, exportButton};

    const TourKeys keys = container.read(tourKeysProvider(tour_ids::kBusinessInfra));
    const QStringList steps{QStringLiteral("add_business"), QStringLiteral("connect"),
                            QStringLiteral("import_md"), QStringLiteral("export_md")};
    auto* actionRow = new QWidget;
    auto* row = new QHBoxLayout(actionRow);
    row->setContentsMargins(0, 0, 16, 0);
    row->setSpacing(8);
    // Step i marks action i, for example "connect" marks the second button. An action added
    // without a matching step name would make steps.at(i) read out of range.
    for (int i = 0; i < actions_.size(); ++i) {
        row->addWidget(
            markTourStep(l10n, keys, tour_ids::kBusinessInfra, steps.at(i), actions_.at(i)));
    }
    bar->setActions({actionRow});
    scaffold->setAppBar(bar);

    auto* host = new TourHost(tour_ids::kBusinessInfra, scaffold);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(host);
    container.listen(
        businessConnectModeProvider, this, [this](const bool& on) { connect_->setIsActive(on); },
        true);
}

BusinessInfraCanvas* BusinessInfraFullPage::canvas() const {
    return page_ ? page_->canvas() : nullptr;
}

void BusinessInfraFullPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guardRoute();
}

// Runs on every show, but does its work once: guarded_ is set only after a route was found, so a
// later show can still install the guard if the earlier tries found none.
void BusinessInfraFullPage::guardRoute() {
    if (guarded_) {
        return;
    }
    Route* route = Route::of(this);
    if (!route) {
        // Shown before its route is on the stack: once more when the push has finished.
        if (!retried_) {
            // Set before queuing, so a page without a route queues a single retry and cannot keep
            // requeuing itself. Passing this as context drops the queued call if the page is
            // destroyed first.
            retried_ = true;
            QMetaObject::invokeMethod(
                this, [this] { guardRoute(); }, Qt::QueuedConnection);
        }
        return;
    }
    guarded_ = true;
    // The route never pops by itself: every back (the chevron, Escape) asks the guard.
    route->setAsyncPopGuard(
        [this]() -> QCoro::Task<bool> { return confirmLeaveBusinessInfra(this, container_); });
}
