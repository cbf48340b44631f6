/*
 * Wraps the template section in an app bar and a floating create button, and keeps both in step
 * with the section's route. The list listener reduces the state to "on the list or not", and
 * refresh() turns that and the permission into what is visible. Permission changes call refresh()
 * directly, so it can run for either reason. The section itself follows the same notifier on its
 * own; this page does not tell it what to show.
 */
#include "features/ticket_template/presentation/offered/ticket_template_mobile_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kTemplatesFabMargin = 16;

} // namespace

// The permission helper is built before the buttons, and its callback is refresh(), which
// therefore has to cope with create_ still being null. create_ is the last widget made, so once it
// is set the bar, the filter and the page exist too.
TicketTemplateMobilePage::TicketTemplateMobilePage(ProviderContainer& container,
                                                   std::unique_ptr<QWidget> sectionSwitch,
                                                   QWidget* parent)
    : QWidget(parent), container_(container),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] { refresh(); })),
      appBar_(new CommonAppBar) {
    setObjectName(QStringLiteral("ticketTemplateMobilePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    appBar_->setContainer(&container_);
    filter_ = new TaskAppBarAction(QStringLiteral("assets/svgs/filter_sliders_icon.svg"), QString(),
                                   [this] { showTicketTemplateFilterSideSheet(container_, this); });
    filter_->setObjectName(QStringLiteral("ticketTemplateMobileFilter"));
    QList<QWidget*> actions;
    if (sectionSwitch) {
        // release() ends the unique_ptr's ownership as the switch goes into the bar's actions;
        // switch_ is kept just to show and hide it.
        switch_ = sectionSwitch.release();
        actions.append(switch_);
    }
    actions.append(filter_);
    appBar_->setActions(actions);
    layout->addWidget(appBar_);
    page_ = new TicketTemplatePage(container_, this);
    layout->addWidget(page_, 1);
    create_ = new CommonFloatingActionButton(
        [this] { container_.read(ticketTemplateNotifierProvider).openCreate(); },
        new CommonSvg(QStringLiteral("assets/svgs/plus_bold_icon.svg"), 24, 24, Qt::white), this);
    create_->setObjectName(QStringLiteral("ticketTemplateMobileCreate"));
    retranslate();
    container_.listen(
        ticketTemplateNotifierProvider, this,
        [this](const TicketTemplateListState& state) { follow(state); }, true);
}

TicketTemplateMobilePage::~TicketTemplateMobilePage() = default;

// isHidden() looks at the filter's own flag, so the answer holds even before the window is shown.
TaskAppBarAction* TicketTemplateMobilePage::filterAction() const {
    return filter_->isHidden() ? nullptr : filter_;
}

CommonFloatingActionButton* TicketTemplateMobilePage::createButton() const {
    // isVisibleTo() asks whether the button would show if this page did, so a page not yet on
    // screen still gives the right answer.
    return create_->isVisibleTo(this) ? create_ : nullptr;
}

void TicketTemplateMobilePage::follow(const TicketTemplateListState& state) {
    onList_ = state.route == TicketTemplateRoute::list;
    refresh();
}

// The create button is updated on each call, because the permission can change while the route
// stays put. The bar is touched only when the page moves between list and pane: going from a
// detail to its duplicate returns early and keeps the same back button.
void TicketTemplateMobilePage::refresh() {
    if (!create_) {
        return;
    }
    create_->setVisible(
        onList_ && permissions_->hasPermission(QStringLiteral("manage_work_request_template")));
    create_->raise();
    if (shownOnList_ == onList_) {
        return;
    }
    const bool first = !shownOnList_.has_value();
    shownOnList_ = onList_;
    filter_->setVisible(onList_);
    if (switch_) {
        switch_->setVisible(onList_);
    }
    // On the first pass there is no chevron to remove, so the bar can be set up at once.
    if (onList_ && first) {
        appBar_->setIsMainTab(true);
        return;
    }
    if (onList_) {
        // The back chevron's own tap closed the pane: it goes after that tap.
        QPointer<TicketTemplateMobilePage> self(this);
        // By the time this runs a pane may be open again, so onList_ is checked once more. Without
        // that, list followed quickly by detail would strip the new pane's chevron.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->onList_) {
                    self->appBar_->setLeading(nullptr);
                    self->appBar_->setIsMainTab(true);
                }
            },
            Qt::QueuedConnection);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* back = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                   texts.ticketTemplateTexts().ticket_template_back());
    back->setThemeTinted(true);
    back->setIconSize(15);
    back->setBoxSize(QSizeF(40, 40));
    back->setOnTap([this] { container_.read(ticketTemplateNotifierProvider).closePane(); });
    back->setObjectName(QStringLiteral("ticketTemplateMobileBack"));
    appBar_->setIsMainTab(false);
    appBar_->setLeading(back);
}

// Also called from the constructor, after the bar, filter and create button exist, so their texts
// are set in one place.
void TicketTemplateMobilePage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    appBar_->setTitle(texts.ticketTemplateTexts().ticket_template_tickets_template());
    filter_->setName(texts.ticketTemplateTexts().ticket_template_filter());
    create_->setTooltip(texts.ticketTemplateTexts().ticket_template_create_template());
    create_->setAccessibleName(texts.ticketTemplateTexts().ticket_template_create_template());
}

void TicketTemplateMobilePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = create_->sizeHint();
    // The button is in no layout, so it is placed by hand in the bottom right corner. With a 400
    // by 800 page and a 56 by 56 hint it lands at 328, 728. It overlaps the section, hence the
    // raise().
    create_->setGeometry(width() - size.width() - kTemplatesFabMargin,
                         height() - size.height() - kTemplatesFabMargin, size.width(),
                         size.height());
    create_->raise();
}

void TicketTemplateMobilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
