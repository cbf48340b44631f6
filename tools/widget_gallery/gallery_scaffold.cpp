/*
 * Builds four gallery pages for the application's frame: scaffold and tabs, a right side sheet,
 * the zoom drawer and the watermark. Where navigation is involved, a page holds a small navigator
 * of its own, gets a home first and then has a route pushed over it with its transition switched
 * off. Tab bars and page stacks do not know each other; a TabController carries the selected index
 * between them. Callbacks are empty, so buttons can be pressed without effect.
 */
#include "gallery_section.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/scaffold/app_floating_close_button.h"
#include "common_widget/scaffold/app_zoom_drawer.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/right_side_sheet_route.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/watermark/tiled_watermark.h"
#include "common_widget/watermark/watermark_icons_provider.h"
#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Internal to this file through the unnamed namespace, so it does not clash with functions of the
// same name in other gallery files.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// The icon sits in an outer box whose side margins of 10 separate neighbouring actions in the bar.
// The caller receives the box, which owns the icon through its layout.
QWidget* iconAction(const QString& path) {
    auto* icon = new CommonSvg(path, 22, 22);
    icon->setUseThemeColor(true);
    icon->setContentsMargins(8, 8, 8, 8);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(icon);
    return box;
}

// A pushed page: back chevron, title, actions, tabs (second selected) and a
// floating button.
QWidget* tabbedPage() {
    // Three tabs with index 1 selected; counting starts at 0, so that is "Assigned to me". The
    // controller exists before the body and is attached to it two lines down, which ties its
    // lifetime to the page.
    auto* controller = new TabController(3, 1);
    auto* body = new QWidget;
    controller->setParent(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    CommonTabBarOptions options;
    options.fontSize = 15;
    column->addWidget(new CommonTabBar(
        controller,
        {QStringLiteral("All tasks"), QStringLiteral("Assigned to me"), QStringLiteral("Done")},
        options));
    auto* pages = new QStackedWidget;
    // Texts are in the same order as the tab titles above, because the tab's index is used
    // directly as the index in the stack. A tab added in one place has to be added in the other.
    for (const QString& text :
         {QStringLiteral("All tasks"), QStringLiteral("Assigned to me"), QStringLiteral("Done")}) {
        auto* label = new QLabel(text + QStringLiteral(" list"));
        label->setAlignment(Qt::AlignCenter);
        pages->addWidget(label);
    }
    // Needed in addition to the connection below: the controller already stands at 1, so no change
    // signal will announce it, and a stack starts at its first page. Without this line the second
    // tab would be marked while the first list was shown.
    pages->setCurrentIndex(controller->index());
    QObject::connect(controller, &TabController::indexChanged, pages,
                     &QStackedWidget::setCurrentIndex);
    column->addWidget(pages, 1);

    auto* scaffold = new CommonScaffold(body);
    auto* bar = new CommonAppBar(QStringLiteral("Tasks"));
    bar->setActions({iconAction(QStringLiteral("assets/icons/lucide/search.svg")),
                     iconAction(QStringLiteral("assets/icons/lucide/filter.svg"))});
    scaffold->setAppBar(bar);
    auto* fab = new CommonButton(QStringLiteral("New task"));
    fab->setOnPressed([] {});
    fab->setButtonHeight(44);
    scaffold->setFloatingActionButton(fab);
    return scaffold;
}

// Stacks three groups of bars: a pushed page inside a navigator, two app bars on their own, and
// three tab bars with different options.
QWidget* scaffoldPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* column = new QVBoxLayout(page);
    column->addWidget(
        caption(QStringLiteral("CommonScaffold + CommonAppBar (pushed page) + CommonTabBar")));
    auto* navigator = new Navigator;
    navigator->setMinimumHeight(330);
    // A home has to lie beneath the pushed route, since the route then has something to go back
    // to, which is the case the back chevron is for.
    navigator->setHome(new QLabel(QStringLiteral("home")));
    auto* route = new PageRoute(tabbedPage());
    // Set before the push, because the push starts the transition. With no duration the page is in
    // its final place at once, and a rendered picture cannot catch it halfway.
    route->setTransitionDuration(0);
    navigator->push(route);
    column->addWidget(navigator, 1);

    column->addWidget(caption(
        QStringLiteral("Main tab (drawer button), centred title at desktop size, empty title")));
    auto* mainBar = new CommonAppBar(QStringLiteral("Chats"));
    mainBar->setIsMainTab(true);
    mainBar->setCenterTitle(true);
    column->addWidget(mainBar);
    // An empty title shows how the bar looks with nothing to display there.
    column->addWidget(new CommonAppBar(QString()));

    column->addWidget(caption(QStringLiteral("Tabs: given widths (2 of 3), fixed tabs, disabled")));
    auto* widths = new TabController(3, 0, page);
    CommonTabBarOptions widthOptions;
    // Two widths for three tabs on purpose: "Members" and "Roles" have one given, and "Bots" has
    // none, which shows how the bar treats tabs beyond the end of the list.
    widthOptions.tabWidths = {160, 160};
    widthOptions.indicatorWeight = 1.8;
    column->addWidget(new CommonTabBar(
        widths, {QStringLiteral("Members"), QStringLiteral("Roles"), QStringLiteral("Bots")},
        widthOptions));
    auto* fixed = new TabController(2, 1, page);
    CommonTabBarOptions fixedOptions;
    // Turns scrolling off and asks for fill alignment, so the two tabs share the bar's width
    // instead of keeping their natural size.
    fixedOptions.isScrollable = false;
    fixedOptions.tabAlignment = TabAlignment::fill;
    auto* fixedBar =
        new CommonTabBar(fixed, {QStringLiteral("Upcoming"), QStringLiteral("Past")}, fixedOptions);
    column->addWidget(fixedBar);
    // The page owns this controller; the bar uses default options and differs from the others by
    // being disabled.
    auto* disabled = new CommonTabBar(new TabController(2, 0, page),
                                      {QStringLiteral("Inbox"), QStringLiteral("Archive")});
    disabled->setEnabled(false);
    column->addWidget(disabled);
    return page;
}

// The sheet is assembled completely, with its header, content and close button, before it is
// wrapped in a route and pushed over the home page.
QWidget* sideSheetPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* column = new QVBoxLayout(page);
    column->addWidget(caption(
        QStringLiteral("RightSideSheetRoute open over a page, SideSheetBackHeader with badge, "
                       "AppFloatingCloseButton")));
    auto* navigator = new Navigator;
    navigator->setMinimumSize(940, 620);
    // Stays in the navigator below the sheet, so the dimming has something visible to cover.
    auto* homePage = new CommonScaffold(
        new QLabel(QStringLiteral("   The page stays visible under the dimming")));
    homePage->setAppBar(new CommonAppBar(QStringLiteral("Knowledge base")));
    navigator->setHome(homePage);

    auto* sheet = new QWidget;
    sheet->setFixedSize(420, 560);
    auto* sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(0, 0, 0, 0);
    auto* badge = new QLabel(QStringLiteral(" 12 "));
    badge->setStyleSheet(
        QStringLiteral("background:#1D2AA6;color:white;border-radius:8px;padding:2px 6px;"));
    // First of two headers in the sheet: this one has a title and a badge, the one under the
    // content has an empty title and no badge.
    sheetColumn->addWidget(new SideSheetBackHeader(
        QStringLiteral("Members"), [] {}, badge));
    auto* content = new QLabel(QStringLiteral("Sheet content"));
    content->setAlignment(Qt::AlignCenter);
    sheetColumn->addWidget(content, 1);
    sheetColumn->addWidget(new SideSheetBackHeader(QString(), [] {}));
    auto* closeRow = new QHBoxLayout;
    // A stretch ahead of the button pushes it to the right edge of the sheet.
    closeRow->addStretch();
    closeRow->addWidget(new AppFloatingCloseButton([] {}));
    sheetColumn->addLayout(closeRow);
    auto* route = new RightSideSheetRoute(sheet);
    route->setTransitionDuration(0);
    navigator->push(route);
    column->addWidget(navigator, 1);
    return page;
}

QWidget* drawerPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* row = new QHBoxLayout(page);
    // Runs once per state and creates a new menu, scaffold and bar in each pass, because a widget
    // can have only one parent and cannot sit in both drawers.
    for (const bool open : {false, true}) {
        auto* box = new QVBoxLayout;
        box->addWidget(caption(open ? QStringLiteral("AppZoomDrawer open")
                                    : QStringLiteral("AppZoomDrawer closed")));
        auto* menu = new QLabel(QStringLiteral("  Chats\n  Ask AI\n  Notes\n  Contacts"));
        menu->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* main = new CommonScaffold(new QLabel(QStringLiteral("   Conversation list")));
        auto* bar = new CommonAppBar(QStringLiteral("Chats"));
        bar->setIsMainTab(true);
        main->setAppBar(bar);
        auto* drawer = new AppZoomDrawer(menu, main);
        drawer->setFixedSize(420, 620);
        // Jumps straight to an end position, 0 for closed and 1 for open, so the picture does not
        // depend on an animation.
        drawer->setProgress(open ? 1 : 0);
        box->addWidget(drawer);
        row->addLayout(box);
    }
    return page;
}

QWidget* watermarkPage() {
    auto* page = new QWidget;
    page->resize(1000, 700);
    auto* row = new QHBoxLayout(page);

    // The task is looked at only once, right here, and the page does not wait for it.
    TaskResult<QList<QImage>> glyphs(rasterizeWatermarkIcons());
    // The result is read only when the task has finished without an error. In the other cases the
    // list is empty, so the page is still built, with a watermark that has text but no glyphs. The
    // list is shared as const, so holders of the pointer cannot change it for one another.
    const WatermarkIcons icons = std::make_shared<const QList<QImage>>(
        glyphs.isDone() && !glyphs.hasFailed() ? glyphs.get() : QList<QImage>());

    auto* chat = new QWidget;
    auto* chatColumn = new QVBoxLayout(chat);
    chatColumn->addWidget(caption(QStringLiteral("Chat page (glyphs, time)")));
    for (int i = 0; i < 8; ++i) {
        chatColumn->addWidget(new QLabel(
            QStringLiteral("Message %1: the quarterly figures are attached.").arg(i + 1)));
    }
    chatColumn->addStretch();
    // The returned pointer can be dropped because chat is the parent and owns the watermark.
    // Creating it after the labels matters: Qt stacks later children above earlier ones, so it
    // lies over the messages. It is not added to the layout and so takes no row of its own.
    new TiledWatermark({.text = QStringLiteral("Project Falcon   Aye Aye Mon"),
                        .secondaryText = QStringLiteral("01 Mar 2025 09:30 AM"),
                        .icons = icons,
                        .fontSize = 12,
                        .gap = 48,
                        .rowSpacing = 28},
                       chat);
    chat->setMinimumSize(480, 620);
    row->addWidget(chat, 1);

    auto* media = new QLabel(QStringLiteral("Image viewer"));
    media->setAlignment(Qt::AlignCenter);
    media->setAutoFillBackground(true);
    media->setStyleSheet(QStringLiteral("background:#111;color:#aaa;"));
    // The variant for dark pictures: it uses the colour meant for dark media, and it sets neither
    // glyphs nor a second text.
    new TiledWatermark({.text = QStringLiteral("Aye Aye Mon"),
                        .color = TiledWatermark::onDarkMedia(),
                        .fontSize = 13,
                        .gap = 64,
                        .rowSpacing = 56},
                       media);
    media->setMinimumSize(440, 620);
    row->addWidget(media, 1);
    return page;
}

} // namespace

// The sections hold plain function pointers, so listing them builds no widgets.
QList<GallerySection> scaffoldGallerySections() {
    return {
        {QStringLiteral("scaffold"), QStringLiteral("Scaffold, app bar and tabs"), scaffoldPage},
        {QStringLiteral("scaffold_side_sheet"), QStringLiteral("Right side sheet"), sideSheetPage},
        {QStringLiteral("scaffold_drawer"), QStringLiteral("Drawer"), drawerPage},
        {QStringLiteral("watermark"), QStringLiteral("Confidential watermark"), watermarkPage},
    };
}
