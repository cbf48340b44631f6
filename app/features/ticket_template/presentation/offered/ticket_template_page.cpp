/*
 * Swaps one child widget for another as the list notifier's route changes. The listener set up in
 * the constructor feeds show(), which does all the building, so the constructor adds no content
 * itself.
 */
#include "features/ticket_template/presentation/offered/ticket_template_page.h"

#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/pages/ticket_template_detail_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_form_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

TicketTemplatePage::TicketTemplatePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    container_.listen(
        ticketTemplateNotifierProvider, this,
        [this](const TicketTemplateListState& state) { show(state); }, true);
}

void TicketTemplatePage::show(const TicketTemplateListState& state) {
    // Only the route (and the template it names) changes what is shown.
    if (shownRoute_ == state.route && shownId_ == state.selectedId) {
        return;
    }
    shownRoute_ = state.route;
    shownId_ = state.selectedId;
    if (content_) {
        // The tap that changed the route may come from inside the old content.
        content_->hide();
        content_->deleteLater();
    }
    // The id is not passed on: the detail page reads it from the notifier once, when constructed.
    // That is why show() also compares ids, so going from the detail of one template to that of
    // another makes a new page.
    switch (state.route) {
    case TicketTemplateRoute::list:
        content_ = new TicketTemplateListBody(container_, this);
        break;
    case TicketTemplateRoute::create:
        content_ = new TicketTemplateFormPage(container_, this);
        break;
    case TicketTemplateRoute::detail:
        content_ = new TicketTemplateDetailPage(container_, false, this);
        break;
    case TicketTemplateRoute::duplicate:
        content_ = new TicketTemplateDetailPage(container_, true, this);
        break;
    }
    // The old content may still be in the layout until it is deleted, but being hidden it takes no
    // room.
    layout()->addWidget(content_);
}
