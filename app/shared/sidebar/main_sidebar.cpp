/*
 * Lays out the main navigation as a column of logo header, company area, pin, scrolling rows and
 * update control, either as a desktop sidebar that changes width or as a drawer that is always
 * expanded. The state lives in providers: taps write to them, and listeners set up in the
 * constructor bring the widgets into line. The rebuild and apply methods therefore serve both the
 * first build and later changes. A watermark covers the sidebar while a confidential conversation
 * is open in the chat tab.
 */
#include "shared/sidebar/main_sidebar.h"

#include "check_update/check_update_version_widget.h"
#include "common_widget/scaffold/app_zoom_drawer.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "core/tour/tour_host.h"
#include "core/tour/tour_ids.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/confidential_watermark_providers.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "shared/company_switcher/company_dropdown.h"
#include "shared/company_switcher/external_conversation_card.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/sidebar/navigation_item.h"
#include "shared/sidebar/sidebar_core_memory_pin.h"
#include "shared/sidebar/sidebar_logo_header.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Scales its child down (never up) to fit the width it is given.
class FitWidthBox : public QWidget {
public:
    explicit FitWidthBox(QWidget* child, QWidget* parent = nullptr)
        : QWidget(parent), child_(child) {
        child_->setParent(this);
        // The extra 12 pixels are 6 above and 6 below the child, matching the y of 6 in
        // resizeEvent.
        setFixedHeight(child_->sizeHint().height() + 12);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSize hint = child_->sizeHint();
        // A child that wants 260 gets 200 in a box of 200; in a box of 300 it keeps 260 and sits
        // 20 from the left.
        const int w = std::min(width(), std::max(hint.width(), 1));
        child_->setGeometry((width() - w) / 2, 6, w, hint.height());
    }

private:
    QWidget* child_;
};

} // namespace

MainSidebar::MainSidebar(ProviderContainer& container, Form form, QWidget* parent)
    : QWidget(parent), container_(container), form_(form) {
    setObjectName(form == Form::desktop ? QStringLiteral("mainSidebar")
                                        : QStringLiteral("mainSidebarDrawer"));
    setAutoFillBackground(false);

    column_ = new QWidget;
    column_->setObjectName(QStringLiteral("sidebarColumn"));
    columnLayout_ = new QVBoxLayout(column_);
    columnLayout_->setContentsMargins(0, 0, 0, 0);
    columnLayout_->setSpacing(0);

    header_ = new SidebarLogoHeader(form == Form::desktop, column_);
    if (form == Form::desktop) {
        // Changes the provider only. The listener below does the resizing, so a change made
        // elsewhere takes the same path.
        header_->setOnTap([this] { container_.read(sidebarExpandedProvider).toggle(); });
    }
    columnLayout_->addWidget(header_);

    companyArea_ = new QWidget(column_);
    companyArea_->setObjectName(QStringLiteral("sidebarCompanyArea"));
    companyLayout_ = new QVBoxLayout(companyArea_);
    companyLayout_->setContentsMargins(12, 6, 12, 10);
    columnLayout_->addWidget(companyArea_);

    pin_ = new SidebarCoreMemoryPin(container_, form == Form::drawer, column_);
    columnLayout_->addWidget(pin_);

    scroll_ = new QScrollArea(column_);
    scroll_->setObjectName(QStringLiteral("sidebarNavigationList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its sections are the stops; the list itself is none.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 4, 0, 4);
    listLayout_->setSpacing(2);
    // The stretch stays last and pushes the rows to the top; rebuildItems inserts in front of it.
    listLayout_->addStretch();
    scroll_->setWidget(list_);
    columnLayout_->addWidget(scroll_, 1);

    auto* check = new CheckUpdateVersionWidget(container_);
    updateControl_ = new FitWidthBox(check, column_);
    updateControl_->setObjectName(QStringLiteral("sidebarUpdateControl"));
    columnLayout_->addWidget(updateControl_);

    auto* outer = new QVBoxLayout(this);
    // On the desktop the last pixel column stays free for the border that paintEvent draws there.
    outer->setContentsMargins(0, 0, form == Form::desktop ? 1 : 0, 0);
    outer->setSpacing(0);
    if (form == Form::desktop) {
        // The desktop sidebar hosts the main navigation tour; no step marks itself in it.
        outer->addWidget(new TourHost(tour_ids::kMainNav, column_));
        widthAnimation_ = new QVariantAnimation(this);
        widthAnimation_->setDuration(kResizeMs);
        widthAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
        connect(widthAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setFixedWidth(value.toInt()); });
        setFixedWidth(expanded() ? kExpandedWidth : kCollapsedWidth);
    } else {
        outer->addWidget(column_);
    }

    // Registered once the widgets exist, because the callbacks work on them.
    container_.listen(visibleNavigationItemsProvider, this, [this] { rebuildItems(); });
    container_.listen(sidebarExternalOnlyProvider, this, [this] { rebuildCompanyArea(); });
    container_.listen(selectedTabProvider, this, [this] { applySelection(); });
    container_.listen(openConfidentialConversationSlugProvider, this,
                      [this] { refreshWatermark(); });
    if (form == Form::desktop) {
        container_.listen(sidebarExpandedProvider, this, [this] { applyExpanded(true); });
    }
    // The company area and the rows have to exist before applyExpanded, which goes through them to
    // set their labels and state. The first width is set without animation.
    rebuildCompanyArea();
    rebuildItems();
    applyExpanded(false);
    refreshWatermark();
}

bool MainSidebar::expanded() const {
    return form_ == Form::drawer || container_.read(sidebarExpandedProvider).state();
}

// The width the sidebar is heading for; during the animation width() still gives a value in
// between.
int MainSidebar::targetWidth() const {
    if (form_ == Form::drawer) {
        return width();
    }
    return expanded() ? kExpandedWidth : kCollapsedWidth;
}

QList<NavigationItem*> MainSidebar::items() const {
    QList<NavigationItem*> result;
    for (int i = 0; i < listLayout_->count(); ++i) {
        // The trailing stretch has no widget, so the cast gives null and it is left out.
        if (auto* item = qobject_cast<NavigationItem*>(listLayout_->itemAt(i)->widget())) {
            result.append(item);
        }
    }
    return result;
}

void MainSidebar::rebuildCompanyArea() {
    const bool externalOnly = container_.read(sidebarExternalOnlyProvider);
    // The flag is needed for the first call, when the provider's value may equal the initial
    // shownExternalOnly_ although nothing has been built.
    if (companyAreaBuilt_ && externalOnly == shownExternalOnly_) {
        return;
    }
    companyAreaBuilt_ = true;
    shownExternalOnly_ = externalOnly;
    while (QLayoutItem* old = companyLayout_->takeAt(0)) {
        // A layout item does not own its widget, so both have to be deleted.
        delete old->widget();
        delete old;
    }
    // Lets the company widgets close the drawer; on the desktop there is none, and the function
    // stays empty.
    const std::function<void()> action = form_ == Form::drawer
                                             ? std::function<void()>([this] { closeDrawer(); })
                                             : std::function<void()>();
    QWidget* area = nullptr;
    if (externalOnly) {
        area = new ExternalConversationCard(container_, expanded(), action);
    } else if (form_ == Form::drawer) {
        area = new CompanyDropdown(container_, true, action);
    } else {
        area = new CompanyDropdown(container_);
    }
    companyLayout_->addWidget(area);
}

void MainSidebar::rebuildItems() {
    const QList<NavigationItemModel> models = container_.read(visibleNavigationItemsProvider);
    // An unchanged list keeps its rows, so a notification without a real change does not replace
    // widgets in use.
    if (models == shownModels_ && !items().isEmpty()) {
        return;
    }
    shownModels_ = models;
    // items() returns a separate list, so taking rows out of the layout does not disturb the loop.
    for (NavigationItem* item : items()) {
        listLayout_->removeWidget(item);
        // Out of the layout it would still paint over the new rows until it is deleted.
        item->hide();
        item->deleteLater();
    }
    const AppTab selected = container_.read(selectedTabProvider).state();
    int at = 0;
    for (const NavigationItemModel& model : models) {
        const AppTab tab = model.tab;
        // The handler captures the tab by value because model is a reference that ends with the
        // loop. It collapses the sidebar or closes the drawer first and then selects the tab.
        auto* item = new NavigationItem(model, tab == selected, expanded(), [this, tab] {
            beforeSelect();
            container_.read(selectedTabProvider).select(tab);
        });
        // The old rows are already out of the layout, so counting from 0 keeps the models' order
        // and leaves the stretch at the end.
        listLayout_->insertWidget(at++, item);
    }
}

void MainSidebar::applySelection() {
    const AppTab selected = container_.read(selectedTabProvider).state();
    for (NavigationItem* item : items()) {
        item->setSelected(item->model().tab == selected);
    }
    // The watermark depends on the chat tab being selected, so a change of tab can show or remove
    // it.
    refreshWatermark();
}

// Labels, margins and the update control switch at once; only the desktop width is animated.
void MainSidebar::applyExpanded(bool animate) {
    const bool open = expanded();
    header_->setExpanded(open);
    pin_->setShowsLabel(open);
    for (NavigationItem* item : items()) {
        item->setShowsLabel(open);
    }
    if (auto* dropdown = companyArea_->findChild<ExternalConversationCard*>()) {
        dropdown->setExpanded(open);
    }
    companyLayout_->setContentsMargins(open ? 12 : 8, 6, open ? 12 : 8, 10);
    updateControl_->setVisible(open);
    // The drawer stops here, since widthAnimation_ is created for the desktop form alone.
    if (form_ != Form::desktop) {
        return;
    }
    const int target = open ? kExpandedWidth : kCollapsedWidth;
    widthAnimation_->stop();
    // A hidden sidebar takes its final width directly, as nobody would see the movement.
    if (!animate || !Navigator::animationsEnabled() || !isVisible()) {
        setFixedWidth(target);
        return;
    }
    // Starts from the present width, so toggling again midway turns the sidebar round without a
    // jump.
    widthAnimation_->setStartValue(width());
    widthAnimation_->setEndValue(target);
    widthAnimation_->start();
}

// Picking a tab also puts the navigation away. On the desktop this goes through the provider,
// whose listener then narrows the sidebar.
void MainSidebar::beforeSelect() {
    if (form_ == Form::desktop) {
        container_.read(sidebarExpandedProvider).set(false);
    } else {
        closeDrawer();
    }
}

void MainSidebar::closeDrawer() {
    if (AppZoomDrawer* drawer = AppZoomDrawer::of(this)) {
        drawer->close();
    }
}

void MainSidebar::refreshWatermark() {
    const QString slug = container_.read(openConfidentialConversationSlugProvider);
    const QString name = confidentialWatermarkName(container_, slug).value_or(QString());
    // All three are needed: the chat tab, an open confidential conversation and a name to print.
    // If one is missing, an existing watermark is removed.
    const bool show = container_.read(selectedTabProvider).state() == AppTab::chat &&
                      !slug.isEmpty() && !name.isEmpty();
    if (!show) {
        delete watermark_;
        return;
    }
    WatermarkParams params;
    params.text = name;
    params.scale = 1;
    params.fontSize = 12;
    params.gap = 48;
    params.rowSpacing = 28;
    if (watermark_) {
        watermark_->setParams(params);
    } else {
        watermark_ = new TiledWatermark(params, this);
        // The watermark is in no layout, so its geometry is set by hand here and again in
        // resizeEvent; raise() puts it above the column.
        watermark_->setGeometry(rect());
        watermark_->show();
        watermark_->raise();
    }
}

void MainSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    if (form_ == Form::desktop) {
        painter.fillRect(QRect(width() - 1, 0, 1, height()), appColors(this).subtleBorder);
    }
}

void MainSidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (watermark_) {
        watermark_->setGeometry(rect());
    }
}
