/*
 * Shows the tickets as a board, a list or a table, driven by the state of ticketsNotifierProvider.
 * User input is written to that notifier, and its listener calls follow, which brings the tabs,
 * the switcher and, if the view or size changed, the body into line. showBody swaps between the
 * board and the list frame and holds the page subscription only for the latter; showPage then
 * hands the current value to the frame, which builds its content through pageView. Crossing the
 * desktop width in resizeEvent goes through follow as well, so both causes share one path.
 */
#include "features/request_ticket/presentation/offered/tickets_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/providers/tickets_providers.h"
#include "features/request_ticket/presentation/widgets/board/ticket_board.h"
#include "features/request_ticket/presentation/widgets/list/ticket_list_row.h"
#include "features/request_ticket/presentation/widgets/list/tickets_table.h"
#include "features/request_ticket/presentation/widgets/sheets/ticket_filter_sheet.h"
#include "features/request_ticket/presentation/widgets/ticket_view_mode_switcher.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands in for the page size when the loaded page reports none; see the row numbers in pageView.
constexpr int kTicketsPageSize = 30;

// The enum's number doubles as the tab index, so its order must match
// WorkRequestBoardStatusApi::values, which supplies the tab labels and turns an index back into a
// status.
int laneIndex(WorkRequestBoardStatus status) {
    return static_cast<int>(status);
}

// Draws at double resolution for sharp edges on dense screens: size 24 gives a 48 by 48 pixmap
// which, with a ratio of 2, still takes up 24 logical pixels.
QIcon ticketsIcon(const QString& path, const QColor& tint, int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is changed and copied into the icon.
        QPainter painter(&pixmap);
        CommonSvg::paint(painter, QRectF(0, 0, size * 2, size * 2), path, tint);
    }
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

// A button's face: the icon and the text in one colour.
QWidget* ticketsButtonFace(const QString& icon, const QString& text, const QColor& ink,
                           const AppThemeData& theme) {
    auto* face = new QWidget;
    // Lets clicks pass through to the button underneath; without it the face would take them.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // This stretch and the one after the label keep the icon and text centred together.
    row->addStretch();
    row->addWidget(new CommonSvg(icon, 18, 18, ink));
    auto* label = new QLabel(text);
    label->setFont(AppTheme::font(theme, AppTextStyle{14, 600}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch();
    return face;
}

} // namespace

// The tab controller starts on the tab already in the state, so the first follow() has no tab to
// move. The labels and texts left empty here are filled by retranslate at the end of the body.
TicketsPage::TicketsPage(ProviderContainer& container, Options options, QWidget* parent)
    : QWidget(parent), container_(container), options_(std::move(options)),
      desktopHead_(new QWidget(this)), back_(nullptr), title_(new QLabel(desktopHead_)),
      filter_(new CommonButton(QString(), desktopHead_)),
      create_(new CommonButton(QString(), desktopHead_)),
      tabs_(new TabController(
          5, laneIndex(container.read(ticketsNotifierProvider).state().boardTab), this)),
      tabBar_(nullptr), body_(new QStackedLayout), listFrame_(new AsyncValueWidget) {
    setObjectName(QStringLiteral("ticketsPage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);

    // Title row and controls row.
    auto* head = new QVBoxLayout(desktopHead_);
    head->setContentsMargins(0, 0, 0, 16);
    head->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* back = new QToolButton(desktopHead_);
    back->setAutoRaise(true);
    back_ = back;
    back_->setObjectName(QStringLiteral("ticketsPageBack"));
    back_->setIcon(ticketsIcon(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                               ThemeController::themeOf(this).colorScheme.onSurface, 24));
    back_->setVisible(bool(options_.onSectionBack));
    connect(back_, &QAbstractButton::clicked, this, [this] {
        if (options_.onSectionBack) {
            options_.onSectionBack();
        }
    });
    titleRow->addWidget(back_);
    title_->setObjectName(QStringLiteral("ticketsPageTitle"));
    titleRow->addWidget(title_);
    titleRow->addStretch();
    head->addLayout(titleRow);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(0);
    // A press only writes the mode to the notifier; the switcher and the body change when follow()
    // hears of it.
    switcher_ = new TicketViewModeSwitcher(
        [this](TicketViewMode mode) {
            container_.read(ticketsNotifierProvider).selectViewMode(mode);
        },
        desktopHead_);
    controls->addWidget(switcher_);
    controls->addStretch();
    filter_->setObjectName(QStringLiteral("ticketsFilterButton"));
    filter_->setFixedSize(130, 46);
    filter_->setOnPressed([this] { openFilterSheet(); });
    controls->addWidget(filter_);
    create_->setObjectName(QStringLiteral("ticketsCreateButton"));
    create_->setFixedSize(150, 46);
    create_->setOnPressed([this] { openRaiseTicket(); });
    controls->addSpacing(12);
    controls->addWidget(create_);
    head->addLayout(controls);
    column->addWidget(desktopHead_);

    // The status tabs.
    CommonTabBarOptions tabOptions;
    tabOptions.fontSize = 16;
    tabOptions.isScrollable = true;
    tabOptions.tabAlignment = TabAlignment::start;
    tabBar_ = new CommonTabBar(tabs_, {}, tabOptions, this);
    tabBar_->setObjectName(QStringLiteral("ticketsStatusTabs"));
    column->addWidget(tabBar_);
    column->addSpacing(24);
    connect(tabs_, &TabController::indexChanged, this, [this](int index) {
        // Skips changes that follow() makes itself, which came from the state already, and keeps
        // the index inside the five entries of values.
        if (followingTabs_ || index < 0 || index >= 5) {
            return;
        }
        container_.read(ticketsNotifierProvider)
            .selectBoardTab(WorkRequestBoardStatusApi::values[index]);
    });

    // The body: the board or the list frame.
    listFrame_->setObjectName(QStringLiteral("ticketsListFrame"));
    // A new query or a bump keeps the page shown until the next arrives; a retry shows the
    // spinner.
    listFrame_->setSkipLoadingOnReload(true);
    listFrame_->setSkipLoadingOnRefresh(true);
    listFrame_->setSkipError(false);
    // Dropping the provider's value makes it load again; the answer comes back through the
    // subscription held in pageSub_.
    listFrame_->setOnRetry([this] { container_.invalidate(ticketsPageProvider); });
    body_->addWidget(listFrame_);
    column->addLayout(body_, 1);

    // Only later changes matter to these two listeners, since the first pass is made by hand just
    // below.
    container_.listen(
        ticketsNotifierProvider, this, [this](const TicketsState&) { follow(); }, false);
    container_.listen(
        currentPermissionsProvider, this, [this](const QSet<QString>&) { updateCreate(); }, false);
    retranslate();
    // shownBody_ is still empty, so this first call is certain to build a body.
    follow();
}

TicketsPage::~TicketsPage() = default;

// Phone size wins over the stored mode: with the table chosen and a narrow page this gives lists,
// and the stored mode is left as it is.
TicketViewMode TicketsPage::shownViewMode() const {
    return narrow_ ? TicketViewMode::lists
                   : container_.read(ticketsNotifierProvider).state().viewMode;
}

QAbstractButton* TicketsPage::createButton() const {
    // isVisibleTo also counts hidden parents up to this page, so the button is null when the head
    // row is hidden, even if the permission is there.
    return create_->isVisibleTo(this) && desktopHead_->isVisibleTo(this) ? create_ : nullptr;
}

TicketBoard* TicketsPage::board() const {
    // Null unless the column view shows, because showBody drops the board when it leaves that
    // view.
    return board_.data();
}

TicketListView* TicketsPage::list() const {
    return list_.data();
}

TicketsTable* TicketsPage::table() const {
    return table_.data();
}

CommonPaginationBar* TicketsPage::paginationBar() const {
    return bar_.data();
}

QAbstractButton* TicketsPage::viewModeSegment(TicketViewMode mode) const {
    return switcher_->segment(mode);
}

void TicketsPage::openRaiseTicket() {
    QPointer<TicketsPage> self(this);
    // The page is a parameter, not a capture: a coroutine copies its parameters into its frame,
    // while the captures of this temporary lambda would be gone after the first suspension.
    [](QPointer<TicketsPage> page) -> QCoro::Task<void> {
        const std::optional<QString> raised =
            co_await startRequestTicketFlow(page, page->container_);
        // The page may have been deleted while the flow was open, so the guarded pointer is tested
        // before use. A flow that ends without a ticket leaves the current page number alone.
        if (raised && page) {
            page->container_.read(ticketsNotifierProvider).selectPage(1);
        }
    }(self);
}

void TicketsPage::openFilterSheet() {
    // A QCoro task starts at once and runs on after its Task object is dropped, so nothing has to
    // wait for the sheet here.
    QCoro::Task<void> sheet = showTicketFilterSideSheet(this, container_);
    Q_UNUSED(sheet);
}

void TicketsPage::updateCreate() {
    create_->setVisible(container_.read(currentPermissionsProvider)
                            .contains(QStringLiteral("create_work_request")));
}

void TicketsPage::follow() {
    // Works on a copy, so every step below sees the same state even if one of them leads to a
    // change in the notifier.
    const TicketsState state = container_.read(ticketsNotifierProvider).state();
    // The tab bar follows the state, without sending the change back.
    if (tabs_->index() != laneIndex(state.boardTab)) {
        // The flag covers only signals sent during setIndex itself, so it must be set and cleared
        // right around that call.
        followingTabs_ = true;
        tabs_->setIndex(laneIndex(state.boardTab));
        followingTabs_ = false;
    }
    switcher_->setMode(state.viewMode);
    if (narrow_ && state.viewMode != TicketViewMode::lists) {
        // A later desktop layout starts from the list too.
        QPointer<TicketsPage> self(this);
        // follow() is itself run by the notifier's listener, so the write waits for the event loop
        // instead of changing the state in the middle of that notification. By then the page may
        // be gone, wide again or hidden, hence the three tests.
        QTimer::singleShot(0, this, [self] {
            // Only while still shown: a page left behind in a stack changes nothing.
            if (self && self->narrow_ && self->isVisible()) {
                self->container_.read(ticketsNotifierProvider)
                    .selectViewMode(TicketViewMode::lists);
            }
        });
    }
    // Draft edits, tabs and pages reach the body through the list's own value: only another
    // view or size builds it anew.
    const std::pair<TicketViewMode, bool> shown{shownViewMode(), narrow_};
    // Going from a wide to a narrow list changes the pair from {lists, false} to {lists, true} and
    // rebuilds, as the rows are laid out differently. Choosing page 2 leaves the pair equal and
    // keeps the body.
    if (shown != shownBody_) {
        shownBody_ = shown;
        showBody();
    }
}

// Puts the right widget in the stack for the mode and size in force. The board exists only while
// it shows, whereas the list frame stays in the stack for good and is reused by both the list and
// the table.
void TicketsPage::showBody() {
    const TicketViewMode mode = shownViewMode();
    desktopHead_->setVisible(!narrow_);
    tabBar_->setVisible(mode != TicketViewMode::column);
    if (mode == TicketViewMode::column) {
        // The board does not use the paged list, so its subscription ends here and showPage is no
        // longer called for new values.
        pageSub_.close();
        if (!board_) {
            board_ = new TicketBoard(container_);
            body_->addWidget(board_);
        }
        body_->setCurrentWidget(board_);
        return;
    }
    if (board_) {
        // The lanes let their providers go.
        body_->removeWidget(board_);
        board_->deleteLater();
        // deleteLater leaves the object alive until the event loop runs, so the pointer is cleared
        // now; otherwise board() would return a dying widget and a quick switch back would reuse
        // it.
        board_ = nullptr;
    }
    body_->setCurrentWidget(listFrame_);
    // Changing between list and table keeps the running subscription, so there is never a second
    // one calling showPage twice.
    if (!pageSub_.isActive()) {
        pageSub_ = container_.listen(
            ticketsPageProvider, [this](const AsyncValue<PaginatedWorkRequests>&) { showPage(); });
    }
    // The value may already be there, or the mode may have changed with the same value, so the
    // frame is filled without waiting for a change.
    showPage();
}

void TicketsPage::showPage() {
    // changeEvent calls this in every mode; with the board up there is no list to fill.
    if (shownViewMode() == TicketViewMode::column) {
        return;
    }
    const AsyncValue<PaginatedWorkRequests> value = container_.read(ticketsPageProvider).state();
    listFrame_->setValue<PaginatedWorkRequests>(
        value, [this](const PaginatedWorkRequests& page) { return pageView(page); },
        AsyncValueWidget::LoadingCause::reload);
}

// Builds one whole page of tickets afresh as a new widget, called by the list frame. The list,
// table and bar pointers are guarded, so they turn null by themselves when the frame that holds
// them is deleted.
QWidget* TicketsPage::pageView(const PaginatedWorkRequests& page) {
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("ticketsPageView"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool barShown = page.meta.lastPage > 1;
    if (page.items.isEmpty()) {
        // The host's function may be unset or may return null; both cases end in the plain label.
        QWidget* empty = options_.emptyView ? options_.emptyView() : nullptr;
        if (!empty) {
            auto* label = new QLabel(AppLocalizations::orEnglish(this).no_data_here());
            label->setAlignment(Qt::AlignCenter);
            empty = label;
        }
        column->addWidget(empty, 1);
    } else if (shownViewMode() == TicketViewMode::table) {
        // Gives the table the number of its first row across all pages: page 3 at 30 a page starts
        // at (3 - 1) * 30 + 1 = 61. A missing page size counts as 30 and a page number below 1
        // counts as 1, so the result is never under 1.
        const qint64 perPage = page.meta.perPage > 0 ? page.meta.perPage : kTicketsPageSize;
        const int first = int((std::max<qint64>(1, page.meta.currentPage) - 1) * perPage + 1);
        table_ = new TicketsTable(container_, page.items, first);
        column->addWidget(table_, 1);
    } else {
        list_ = new TicketListView(container_);
        list_->setCompact(narrow_);
        // On phone size a button may float over the lower edge, so the list gets 88 pixels of room
        // at its end. When the pagination bar shows, the space goes below the bar instead and the
        // list needs none.
        list_->setBottomRoom(narrow_ && !barShown ? 88 : 0);
        list_->setTickets(page.items);
        column->addWidget(list_, 1);
    }
    // The previous frame may still be alive at this point, so the pointer is cleared for
    // paginationBar() not to return its bar when this page has none.
    bar_ = nullptr;
    if (barShown) {
        bar_ = new CommonPaginationBar;
        // A negative total is shown as 0.
        bar_->setPagination(int(page.meta.currentPage), int(page.meta.lastPage),
                            int(std::max<qint64>(0, page.meta.total)), int(page.meta.perPage));
        bar_->setOnPageChanged(
            [this](int chosen) { container_.read(ticketsNotifierProvider).selectPage(chosen); });
        column->addWidget(bar_);
        if (narrow_) {
            column->addSpacing(72);
        }
    }
    return frame;
}

void TicketsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = !ScreenSizeUtil::isDesktopSize(this);
    // narrow_ starts as false, so a page that opens at phone size switches here on its first
    // resize. Resizes that stay on one side of the limit do nothing, which keeps dragging a window
    // edge from rebuilding the body.
    if (narrow != narrow_) {
        narrow_ = narrow;
        layout()->setContentsMargins(narrow_ ? 12 : 20, narrow_ ? 0 : 16, narrow_ ? 12 : 20,
                                     narrow_ ? 0 : 16);
        // Must come after narrow_ is updated, since follow() compares it with the size the body
        // was built for.
        follow();
    }
}

// Sets every text of the page frame together with its colours. It needs the tab bar and all the
// buttons, so the constructor calls it only once they exist.
void TicketsPage::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.requestTicketTexts().request_ticket_tickets_title());
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{20, 600}));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.brandText);
    title_->setPalette(palette);
    back_->setToolTip(texts.back());
    back_->setAccessibleName(texts.back());
    const QString filter = texts.requestTicketTexts().request_ticket_filter();
    const QColor filterInk =
        theme.colorScheme.isDark() ? theme.colorScheme.onSurface : theme.colors.brandText;
    filter_->setBgColor(theme.colorScheme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                                   : theme.colors.brandTintBg);
    // The face takes its text and ink when it is built, so a new one is made each time instead of
    // updating the old.
    filter_->setChild(ticketsButtonFace(QStringLiteral("assets/svgs/filter_sliders_icon.svg"),
                                        filter, filterInk, theme));
    filter_->setTooltip(filter);
    filter_->setAccessibleName(filter);
    create_->setChild(ticketsButtonFace(QStringLiteral("assets/svgs/plus_bold_icon.svg"),
                                        texts.create(), Qt::white, theme));
    create_->setTooltip(texts.create());
    create_->setAccessibleName(texts.create());
    QStringList labels;
    // Labels are added in the order of values, the same order laneIndex and the tab listener rely
    // on.
    for (WorkRequestBoardStatus status : WorkRequestBoardStatusApi::values) {
        labels << WorkRequestBoardStatusApi::localizedTitle(status, texts);
    }
    tabBar_->setLabels(labels);
    updateCreate();
}

void TicketsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The empty-page label has its text fixed when pageView builds it, so the page is handed
        // to the list frame again in the new language.
        showPage();
    }
}
